/*
 * Passes each physics report to the target's components in list order. The six entry points differ
 * in the hook they name and call, while ForEachComponent holds the walk and its checks for them
 * all.
 */
#include "platform/scene/HookDispatch.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/detail/HookCall.h"

namespace Platform {

namespace {
template <class F>
void ForEachComponent(SceneObject& target, const char* hook, F&& call) {
  if (!target.IsActiveInHierarchy()) return;
  // By index: a hook may add components (they receive the report too) or deactivate the object.
  for (std::size_t i = 0; i < target.GetComponentCount() && target.IsActiveInHierarchy(); ++i) {
    // The list holds components by pointer, so this reference stays good when a hook adds a
    // component and the list grows.
    Component& c = target.GetComponentAt(i);
    // A component destroyed by an earlier hook can still be in the list.
    if (c.IsDestroyed()) continue;
    // The name travels apart from the call, so each function below must keep the two matching.
    detail::CallHook(c, hook, [&] { call(c); });
  }
}
}  // namespace

void HookDispatch::ContactBegin(SceneObject& target, const Collision& collision) {
  ForEachComponent(target, "OnContactBegin", [&](Component& c) { c.OnContactBegin(collision); });
}
void HookDispatch::ContactStay(SceneObject& target, const Collision& collision) {
  ForEachComponent(target, "OnContactStay", [&](Component& c) { c.OnContactStay(collision); });
}
void HookDispatch::ContactEnd(SceneObject& target, const Collision& collision) {
  ForEachComponent(target, "OnContactEnd", [&](Component& c) { c.OnContactEnd(collision); });
}
void HookDispatch::TriggerEnter(SceneObject& target, CollisionShape& other) {
  ForEachComponent(target, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}
void HookDispatch::TriggerStay(SceneObject& target, CollisionShape& other) {
  ForEachComponent(target, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
}
void HookDispatch::TriggerExit(SceneObject& target, CollisionShape& other) {
  ForEachComponent(target, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
}

}  // namespace Platform
