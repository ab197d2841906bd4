#pragma once
// Circle and remapping maths. Angles are in degrees; circles lie in the x-y plane at the centre's z.

#include <vector>

#include "platform/math/Vector3.h"

namespace Korvane::Tools::KVMaths {

/// Maps x from the range a..b onto c..d, without clamping (a == b divides by zero).
float Remap(float x, float a, float b, float c, float d);

/// `numberOfPoints` points on a circle, the first at `rotationOffset` degrees from +x, spaced by
/// 360 / numberOfPoints whole degrees (so counts that do not divide 360 leave a gap). A count of -1
/// means radius x 3 (truncated); a count of 0 or less gives an empty list.
std::vector<Platform::Vector3> GetEquiDistancePointsOnCircle(float radius, Platform::Vector3 centrePoint,
                                                             int numberOfPoints = -1,
                                                             float rotationOffset = 0.0f);

/// The point at `angle` degrees on the circle of `radius` around `centrePoint`.
Platform::Vector3 GetPointOnCircle(float angle, float radius, Platform::Vector3 centrePoint);

/// A point on the circle at a whole number of degrees (0..359) drawn from the engine's generator.
Platform::Vector3 RandomPointOnCircle(float radius, Platform::Vector3 centre);

}  // namespace Korvane::Tools::KVMaths
