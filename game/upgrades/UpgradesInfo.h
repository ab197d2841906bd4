#pragma once
// UpgradesInfo: the data asset that shapes the economy and the ball speed (start values and
// increments of the three upgrade prices, the ball's base speed and its growth per speed upgrade)
// and holds the ball colours by colour index.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/graphics/Material.h"

class UpgradesInfo : public Platform::DataAsset {
 public:
  std::int32_t addBallCurrencyIncrement = 10;
  std::int32_t addBallCurrencyStartValue = 10;
  std::int32_t speedCurrencyIncrement = 5;
  std::int32_t speedCurrencyStartValue = 10;
  /// Ball speed added per speed upgrade.
  std::int32_t speedValueIncrement = 5;
  /// Ball speed with no speed upgrade.
  std::int32_t speedStartValue = 5;
  std::int32_t mergeCurrencyIncrement = 10;
  std::int32_t mergeCurrencyStartValue = 10;
  /// Ball colours by colour index; at least one is required.
  std::vector<std::shared_ptr<Platform::Material>> ballColorMaterial;

  void Describe(Platform::FieldVisitor& visitor) override;
};
