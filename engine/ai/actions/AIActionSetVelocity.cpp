#include "engine/ai/actions/AIActionSetVelocity.h"

#include "platform/data/FieldVisitor.h"
#include "platform/log/Log.h"
#include "platform/math/VectorText.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIActionSetVelocity::Move() {
  _actionDone = true;
  Tools::AIBrain* brain = GetBrain();
  if (brain == nullptr || brain->DestinationPosition == Platform::Vector3::Zero()) {
    SetVelocity(Platform::Vector3::Zero());
    return;
  }
  // Built only when shown: this runs on every action pass.
  if (Platform::Log::IsShown(Platform::LogLevel::Information)) {
    Platform::Log::Information("> destination position " + Platform::ToString(brain->DestinationPosition));
  }
  SteerTowards(brain->DestinationPosition);
}

void AIActionSetVelocity::OnEnterState() {
  AIAction::OnEnterState();
  if (!_characterMovement) Initialization();
  if (Tools::AIBrain* brain = GetBrain()) {
    Platform::Log::Information("> moveing towards " + Platform::ToString(brain->DestinationPosition));
  }
  _actionDone = false;
  SetVelocity(Platform::Vector3::Zero());
}

void AIActionSetVelocity::OnExitState() {
  AIAction::OnExitState();
  if (Tools::AIBrain* brain = GetBrain()) brain->Target = {};
  Platform::PhysicsBody* body = GetSceneObject().GetComponent<Platform::PhysicsBody>();
  if (body != nullptr) {
    Platform::Log::Information("> exiting move towards desitination before " +
                               Platform::ToString(body->GetVelocity()));
  }
  SetVelocity(Platform::Vector3::Zero());
  _actionDone = false;
  if (body != nullptr) {
    Platform::Log::Information("> exiting move towards desitination after " +
                               Platform::ToString(body->GetVelocity()));
  }
}

void AIActionSetVelocity::Describe(Platform::FieldVisitor& visitor) {
  SteeringAction::Describe(visitor);
  visitor.Field("_actionDone", _actionDone);
}

}  // namespace Korvane::Engine
