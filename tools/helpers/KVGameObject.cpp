/*
 * Judges how close shapes are by treating each as a sphere whose radius is half its bounding-box
 * width along x. DistanceBetweenObjects looks up the shapes and hands them on, null included, to
 * DistanceBetweenColliders; IsOverlapping asks the physics world instead. No state is kept between
 * calls.
 */
#include "tools/helpers/KVGameObject.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/StdCompat.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Tools::KVGameObject {

namespace {
// Height and depth play no part, so the result changes as a long shape turns.
float HalfWidth(const Platform::CollisionShape& shape) {
  const Platform::Bounds bounds = shape.GetBounds();
  return (bounds.Max().x - bounds.Min().x) * 0.5f;
}

// Shortest decimal text that reads back as the same float, e.g. "0.5".
std::string FloatText(float value) {
  char buffer[32];
  const auto result = Platform::ToChars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}
}  // namespace

bool AreOverLapping(Platform::Vector3 pointA, Platform::Vector3 pointB,
                    const Platform::CollisionShape& colliderA, const Platform::CollisionShape& colliderB,
                    float minGap) {
  // Half-widths of 0.5 and 1 with the points 1.6 apart leave 0.1, which is below the default gap
  // of 0.2 and so counts as overlapping.
  return Platform::Vector3::Distance(pointA, pointB) - (HalfWidth(colliderB) + HalfWidth(colliderA)) < minGap;
}

bool IsOverlapping(Platform::Vector3 position, const Platform::CharacterMover& characterController,
                   std::uint32_t layerMask) {
  const float radius = characterController.GetRadius();
  Platform::Log::Information("CHCH extents" + FloatText(radius));
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(characterController.GetEngine());
  return world != nullptr && world->CheckSphere(position, radius, layerMask);
}

float DistanceBetweenObjects(const Platform::SceneObject& objA, const Platform::SceneObject& objB) {
  return DistanceBetweenColliders(objA.GetComponent<Platform::CollisionShape>(),
                                  objB.GetComponent<Platform::CollisionShape>());
}

float DistanceBetweenColliders(const Platform::CollisionShape* colliderA,
                               const Platform::CollisionShape* colliderB) {
  // The largest float makes a missing shape compare as farther away than a real one, so a "closer
  // than" test fails without a separate null check.
  if (colliderA == nullptr || colliderB == nullptr) return std::numeric_limits<float>::max();
  const float distance = Platform::Vector3::Distance(colliderA->GetTransform().GetPosition(),
                                                     colliderB->GetTransform().GetPosition());
  return distance - (std::fabs(HalfWidth(*colliderA)) + std::fabs(HalfWidth(*colliderB)));
}

}  // namespace Korvane::Tools::KVGameObject
