#include "tools/ai/AIAction.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Tools {

void AIAction::OnCreate() {
  // Inactive objects too: pooled and template-made characters are created inactive.
  _brain.Reset(GetComponentInParent<AIBrain>(true));
}

void AIAction::OnStart() {
  // A brain added after the action (built in code) is found here.
  if (!_brain) _brain.Reset(GetComponentInParent<AIBrain>(true));
  Initialization();
}

void AIAction::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("Label", Label, {.description = "a name for the designer"});
}

}  // namespace Korvane::Tools
