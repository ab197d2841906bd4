#pragma once
// Distance and overlap tests between collision shapes. Widths are taken along x, from the shapes'
// world bounding boxes as their objects are placed now.

#include <cstdint>

#include "platform/math/Vector3.h"

namespace Platform {
class CharacterMover;
class CollisionShape;
class SceneObject;
}  // namespace Platform

namespace Korvane::Tools::KVGameObject {

/// True when the distance between the two points, less both half-widths, is below minGap.
bool AreOverLapping(Platform::Vector3 pointA, Platform::Vector3 pointB,
                    const Platform::CollisionShape& colliderA, const Platform::CollisionShape& colliderB,
                    float minGap = 0.2f);

/// Logs "CHCH extents" and the mover's radius (information), then tells whether a sphere of that
/// radius at `position` overlaps a shape on the layers of `layerMask` (false with no physics world).
bool IsOverlapping(Platform::Vector3 position, const Platform::CharacterMover& characterController,
                   std::uint32_t layerMask);

/// DistanceBetweenColliders of the first collision shape of each object.
float DistanceBetweenObjects(const Platform::SceneObject& objA, const Platform::SceneObject& objB);

/// Distance between the shapes' object positions less both half-widths (may be negative); the largest
/// finite float when either shape is missing.
float DistanceBetweenColliders(const Platform::CollisionShape* colliderA,
                               const Platform::CollisionShape* colliderB);

}  // namespace Korvane::Tools::KVGameObject
