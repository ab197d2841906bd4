/*
 * Checks the easing functions in two passes: end points, clamping and name lookup by walking the
 * enum, then a table of values worked out by hand.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
  // Walks the enum by number, so InOutBounce has to stay its last entry or curves placed after it
  // go unchecked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, -3.0f), 0.0f) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, 7.0f), 1.0f) << EaseName(ease);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_FALSE(EaseFromName("outquad").has_value());
}

TEST(Ease, KnownValuesOfTheCommonCurves) {
  // The bounce row falls in the curve's second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 =
  // 0.765625.
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f) << EaseName(c.ease);
  // Out-back overshoots its target before settling.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
  EXPECT_EQ(DefaultEase, Ease::OutQuad);
}
