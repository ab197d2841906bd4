/*
 * The velocity operations all read and write the one vector held by the base class, which the
 * movers later turn into motion. The vertical ones work along the unit gravity vector rather than
 * world y. ApplyGravity relies on its caller for the ground test, and Clear empties the surface
 * sums once the frame's move is done.
 */
#include "engine/controllers/detail/GravityMover.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Korvane::Engine::detail {

Platform::Vector3 GravityMover::UnitGravity() const {
  const float length = Gravity.Length();
  return length > 0.00001f ? Gravity / length : Platform::Vector3::Zero();
}

void GravityMover::SetHorizontalVelocity(Platform::Vector3 velocity) {
  SetVelocity(velocity);
}

void GravityMover::AddHorizontalVelocity(Platform::Vector3 velocity) {
  SetVelocity(Velocity() + velocity);
}

void GravityMover::SetVerticalVelocity(float y) {
  const Platform::Vector3 g = UnitGravity();
  const Platform::Vector3 v = Velocity();
  // Taking away the part along g leaves the sideways motion: with g = (0, -1, 0) and v = (3, -5,
  // 0) the dot product is 5 and (3, 0, 0) remains; y = 4 then gives (3, 4, 0).
  SetVelocity(v - Platform::Vector3::Dot(g, v) * g);
  SetVelocity(Velocity() - y * g);
}

void GravityMover::AddVerticalVelocity(float y) {
  SetVelocity(Velocity() - y * UnitGravity());
}

void GravityMover::RotateTowardsVelocity() {
  const Platform::Vector3 v = Velocity();
  const Platform::Vector3 horizontal{v.x, 0.0f, v.z};
  if (horizontal.SqrLength() <= 0.0f) return;
  Platform::Transform& transform = GetTransform();
  const Platform::Quaternion target = Platform::Quaternion::LookRotation(horizontal, Platform::Vector3::Up());
  // With a factor of 0.5 and a frame of 0.02 s the turn covers 0.01 of the remaining angle, so it
  // slows as it nears the target.
  transform.SetRotation(Platform::Quaternion::Slerp(transform.GetRotation(), target,
                                                    RotationLerpFactor * Platform::Time::FrameTime()));
}

void GravityMover::ApplyGravity(bool grounded) {
  if (grounded) {
    ControllerState.IsCollidingBelow = true;
    // With the defaults a body at rest gets 9.81 × 0.1 = 0.981 downwards; y is then no longer 0,
    // so the push does not build up on the following frames.
    if (Velocity().y == 0.0f) AddVerticalVelocity(-(Gravity.Length() * GravityOnGroundMultiplier));
  } else {
    ControllerState.IsCollidingBelow = false;
    SetVelocity(Velocity() + Gravity * Platform::Time::FrameTime());
  }
}

void GravityMover::Clear() {
  SurfaceContact = Platform::Vector3::Zero();
  SurfaceContactCount = 0;
}

void GravityMover::Describe(Platform::FieldVisitor& visitor) {
  Controller::Describe(visitor);
  visitor.Field("RotationLerpFactor", RotationLerpFactor,
                {.description = "how fast the body turns towards its velocity when its walker rotates it",
                 .unit = "per second",
                 .min = 0});
  visitor.Field(
      "GravityOnGroundMultiplier", GravityOnGroundMultiplier,
      {.description = "fraction of gravity pushed down, as a speed, while standing on the ground", .min = 0});
  visitor.Field("Gravity", Gravity,
                {.description = "this mover's own gravity (the world's gravity is not used)",
                 .unit = "units per second squared"});
}

}  // namespace Korvane::Engine::detail
