/*
 * Turns physics reports into an answer the brain can poll. The four contact and trigger callbacks
 * all go through Report, which stores its result in one flag; EvaluateCollision reads and clears
 * that flag once the entry delay is over. Entering the state clears it too, so a contact from
 * before the visit does not count.
 */
#include "engine/ai/decisions/AIDecisionColliderHit.h"

#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "tools/helpers/LayerExtensions.h"

namespace Korvane::Engine {

bool AIDecisionColliderHit::EvaluateCollision() {
  // With a delay of 0.05 and frames of 0.02 the timer goes 0.05, 0.03, 0.01, -0.01: three
  // evaluations answer false and the fourth reads the flag. The flag is not cleared meanwhile, so
  // a report made during the delay can still count afterwards.
  if (_timer > 0.0f) {
    _timer -= Platform::Time::FrameTime();
    return false;
  }
  const bool collided = _collidedInThisFrame;
  // Reading uses the report up, so a single contact answers true once; a lasting one stays true
  // through the stay callbacks.
  _collidedInThisFrame = false;
  return collided;
}

void AIDecisionColliderHit::OnEnterState() {
  _collidedInThisFrame = false;
  _timer = DelayInDetection;
}

void AIDecisionColliderHit::OnExitState() {
  AIDecision::OnExitState();
  _collidedInThisFrame = false;
}

void AIDecisionColliderHit::Report(const Platform::SceneObject& other) {
  _collidedInThisFrame = Tools::LayerExtensions::Contains(TargetLayers, other.GetLayer());
}

void AIDecisionColliderHit::OnContactBegin(const Platform::Collision& collision) {
  Report(collision.GetSceneObject());
}
void AIDecisionColliderHit::OnContactStay(const Platform::Collision& collision) {
  Report(collision.GetSceneObject());
}
void AIDecisionColliderHit::OnTriggerEnter(Platform::CollisionShape& other) {
  Report(other.GetSceneObject());
}
void AIDecisionColliderHit::OnTriggerStay(Platform::CollisionShape& other) {
  Report(other.GetSceneObject());
}

void AIDecisionColliderHit::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("TargetLayers", TargetLayers,
                {.description = "layers whose contacts count", .layerMask = true});
  visitor.Field("DelayInDetection", DelayInDetection,
                {.description = "time a contact must wait before it counts", .unit = "seconds", .min = 0});
}

}  // namespace Korvane::Engine
