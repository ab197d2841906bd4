/*
 * Turns angles in degrees into points on a circle and rescales numbers between ranges. The evenly
 * spaced list and the random point both go through GetPointOnCircle, so the conversion to radians
 * and the choice of plane live in one place.
 */
#include "tools/helpers/KVMaths.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace Korvane::Tools::KVMaths {

float Remap(float x, float a, float b, float c, float d) {
  // Remap(5, 0, 10, 100, 200) is 0.5 of the way along a..b, giving 0.5 * 100 + 100 = 150; x = 15
  // gives 250.
  return (x - a) / (b - a) * (d - c) + c;
}

std::vector<Platform::Vector3> GetEquiDistancePointsOnCircle(float radius, Platform::Vector3 centrePoint,
                                                             int numberOfPoints, float rotationOffset) {
  std::vector<Platform::Vector3> result;
  if (numberOfPoints == -1) {
    // A product that is not finite or does not fit a count gives no points rather than an overflow.
    const float product = radius * 3.0f;
    // 2147483520 is the largest float below 2^31, so a product that passes the test fits an int. A
    // radius of 2.5 gives 7.5, hence 7 points.
    numberOfPoints =
        std::isfinite(product) && std::fabs(product) < 2147483520.0f ? static_cast<int>(product) : 0;
  }
  if (numberOfPoints <= 0) return result;
  // The division is between integers: 7 points stand 51 degrees apart, the last at 306, which
  // leaves 54 degrees before the first.
  const float step = static_cast<float>(360 / numberOfPoints);
  result.reserve(static_cast<std::size_t>(numberOfPoints));
  for (int i = 0; i < numberOfPoints; ++i) {
    result.push_back(GetPointOnCircle(step * static_cast<float>(i) + rotationOffset, radius, centrePoint));
  }
  return result;
}

Platform::Vector3 GetPointOnCircle(float angle, float radius, Platform::Vector3 centrePoint) {
  const float radians = angle * Platform::Mathf::Deg2Rad;
  return {centrePoint.x + std::cos(radians) * radius, centrePoint.y + std::sin(radians) * radius,
          centrePoint.z};
}

Platform::Vector3 RandomPointOnCircle(float radius, Platform::Vector3 centre) {
  return GetPointOnCircle(static_cast<float>(Platform::Random::Range(0, 360)), radius, centre);
}

}  // namespace Korvane::Tools::KVMaths
