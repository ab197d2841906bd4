/*
 * Checks the remap, circle, vector and layer helpers against values worked out by hand. Computed
 * points go through one comparison helper with a tolerance of 1e-5 per axis, because sines and
 * cosines do not come out exact. The random test seeds the generator first, so its fifty draws
 * repeat from run to run.
 */
#include "tools/helpers/KVMaths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "tools/helpers/LayerExtensions.h"
#include "tools/helpers/VectorExtensions.h"

namespace {

using namespace Korvane::Tools;
using Platform::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(KVMaths, RemapDoesNotClamp) {
  EXPECT_FLOAT_EQ(KVMaths::Remap(5, 0, 10, 0, 100), 50.0f);
  EXPECT_FLOAT_EQ(KVMaths::Remap(15, 0, 10, 0, 100), 150.0f);
  // A source range of zero width leads to a division by zero, and the result is passed on as
  // infinity or NaN.
  EXPECT_FALSE(std::isfinite(KVMaths::Remap(1, 2, 2, 0, 1)));
}

TEST(KVMaths, DefaultCountIsThreePointsPerUnitOfRadius) {
  const Vector3 centre{1, 2, 5};
  const auto points = KVMaths::GetEquiDistancePointsOnCircle(2.0f, centre);
  ASSERT_EQ(points.size(), 6u);
  ExpectNear(points[0], {3, 2, 5});
  ExpectNear(points[1], {1 + 2 * std::cos(60 * Platform::Mathf::Deg2Rad),
                         2 + 2 * std::sin(60 * Platform::Mathf::Deg2Rad), 5});
  // The last argument turns the start by 90 degrees, so the first point moves from (3, 2) to (1, 2
  // + 2).
  ExpectNear(KVMaths::GetEquiDistancePointsOnCircle(2.0f, centre, -1, 90.0f)[0], {1, 4, 5});
}

TEST(KVMaths, StepIsAWholeNumberOfDegrees) {
  const auto points = KVMaths::GetEquiDistancePointsOnCircle(1.0f, {}, 7);
  ASSERT_EQ(points.size(), 7u);
  // 360 / 7 is 51.43 and truncates to 51, so the seventh point sits at 6 * 51 = 306 degrees.
  ExpectNear(points[6], KVMaths::GetPointOnCircle(306.0f, 1.0f, {}));
  EXPECT_TRUE(KVMaths::GetEquiDistancePointsOnCircle(1.0f, {}, 0).empty());
  EXPECT_TRUE(KVMaths::GetEquiDistancePointsOnCircle(0.2f, {}).empty());  // 0.6 truncates to 0
  EXPECT_TRUE(KVMaths::GetEquiDistancePointsOnCircle(INFINITY, {}).empty());
}

TEST(KVMaths, RandomPointLiesOnTheCircleAtAWholeDegree) {
  Platform::Random::SetSeed(7);
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = KVMaths::RandomPointOnCircle(3.0f, {1, 1, 2});
    EXPECT_NEAR(Vector3::Distance(p, {1, 1, 2}), 3.0f, 1e-4f);
    EXPECT_EQ(p.z, 2.0f);
    float degrees = std::atan2(p.y - 1, p.x - 1) * Platform::Mathf::Rad2Deg;
    if (degrees < 0) degrees += 360;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-2f);
  }
}

TEST(VectorAndLayerExtensions, ExactEqualityFlatteningAndBitTests) {
  EXPECT_TRUE(VectorExtensions::EqualTo({1, 2, 3}, {1, 2, 3}));
  EXPECT_FALSE(VectorExtensions::EqualTo({1, 2, 3}, {1, 2, 4}));
  EXPECT_EQ(VectorExtensions::GetXZ({1, 2, 3}), (Vector3{1, 0, 3}));
  // Layer numbers wrap modulo 32: 33 tests bit 1, and -1 below tests bit 31.
  EXPECT_TRUE(LayerExtensions::Contains(0b10, 33));
  EXPECT_FALSE(LayerExtensions::Contains(0b01, 33));
  EXPECT_TRUE(LayerExtensions::Contains(0x80000000u, 31));
  EXPECT_TRUE(LayerExtensions::Contains(0x80000000u, -1));
}

}  // namespace
