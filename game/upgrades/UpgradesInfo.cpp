/*
 * Hands each price, speed and colour setting to a visitor under its member's name, after the base
 * class has described its own fields, so a setting left out here stays unknown to visitors.
 */
#include "game/upgrades/UpgradesInfo.h"

void UpgradesInfo::Describe(Platform::FieldVisitor& visitor) {
  DataAsset::Describe(visitor);
  visitor.Field("addBallCurrencyIncrement", addBallCurrencyIncrement);
  visitor.Field("addBallCurrencyStartValue", addBallCurrencyStartValue);
  visitor.Field("speedCurrencyIncrement", speedCurrencyIncrement);
  visitor.Field("speedCurrencyStartValue", speedCurrencyStartValue);
  visitor.Field("speedValueIncrement", speedValueIncrement);
  visitor.Field("speedStartValue", speedStartValue);
  visitor.Field("mergeCurrencyIncrement", mergeCurrencyIncrement);
  visitor.Field("mergeCurrencyStartValue", mergeCurrencyStartValue);
  visitor.Field("ballColorMaterial", ballColorMaterial);
}
