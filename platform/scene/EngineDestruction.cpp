// Deferred destruction: objects and components are disabled at once and freed at the end of the
// frame, after every OnDestroy.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/detail/EngineData.h"
#include "platform/scene/detail/HookCall.h"

namespace Platform {

void Engine::Destroy(SceneObject& object) {
  if (object._destroyRequested) return;
  if (object._template) {
    Log::Error("Engine.Destroy: '" + object.GetName() + "' belongs to a template and cannot be destroyed");
    return;
  }
  // The tree, parents before children. The whole tree is flagged before any hook runs so no hook
  // sees a half-destroyed hierarchy as active; handles, as those hooks may free objects.
  detail::ScratchStack<Ref<SceneObject>>::Lease tree(_data->_disablingTrees);
  tree->emplace_back(object);
  for (std::size_t i = 0; i < tree->size(); ++i) {
    SceneObject* o = (*tree)[i].Get();
    o->_destroyRequested = true;
    for (Transform* child : o->GetTransform().GetChildren()) tree->emplace_back(child->_owner);
  }
  _data->_destroyQueue.push_back({Ref<SceneObject>(object), {}});
  // Disabled now: parents before children, components in order.
  for (auto& r : *tree) {
    SceneObject* o = r.Get();
    if (o == nullptr || !o->_activeInHierarchy) continue;
    o->_activeInHierarchy = false;
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (!c._created) continue;
      if (c._routineCount > 0) c.StopAllRoutines();
      c.UpdateLive();
    }
  }
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  _data->_delayedDestroys.push_back({Ref<SceneObject>(object), Time::GameTime() + delaySeconds});
}

void Engine::Destroy(Component& component) {
  if (component._destroyRequested) return;
  if (component._sceneObject->_template) {
    Log::Error("Engine.Destroy: a component of template object '" + component.GetName() +
               "' cannot be destroyed");
    return;
  }
  component._destroyRequested = true;
  if (component._routineCount > 0) component.StopAllRoutines();
  component.UpdateLive();
  _data->_destroyQueue.push_back({{}, Ref<Component>(component)});
}

void Engine::FlushDestroyed() {
  if (_data->_inFrame) {
    Log::Error("Engine.FlushDestroyed: not allowed during a frame");
    return;
  }
  _data->ProcessDestruction();
}

void Engine::Data::ProcessDestruction() {
  if (!_delayedDestroys.empty()) {
    double now = Time::GameTime();
    detail::ScratchStack<Ref<SceneObject>>::Lease due(_dueDestroys);
    std::erase_if(_delayedDestroys, [&](const DelayedDestroy& d) {
      if (d.object.IsEmpty()) return true;
      if (d.due > now + detail::TimeEpsilon) return false;
      due->push_back(d.object);
      return true;
    });
    for (auto& r : *due) {
      if (SceneObject* o = r.Get()) engine.Destroy(*o);
    }
  }
  if (_destroyQueue.empty()) return;

  // OnDestroy may destroy more; those go in the same pass.
  // The round's requests and the queue trade buffers each round, so neither ever regrows.
  detail::ScratchStack<DestroyRequest>::Lease queue(_destroyRounds);
  detail::ScratchStack<SceneObject*>::Lease tree(_dyingTrees);
  detail::ScratchStack<SceneObject*>::Lease dead(_deadObjects);
  for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
    queue->clear();
    queue->swap(_destroyQueue);
    // The roots are fetched a few ahead, as in activation: thousands may leave in one pass.
    constexpr std::size_t Ahead = 4;
    for (std::size_t r = 0; r < queue->size(); ++r) {
      if (r + Ahead < queue->size()) {
        if (SceneObject* next = (*queue)[r + Ahead].object.Get()) SceneObject::FetchHead(&next->_transform);
      }
      if (r + Ahead / 2 < queue->size()) {
        if (SceneObject* next = (*queue)[r + Ahead / 2].object.Get())
          SceneObject::FetchComponents(&next->_transform);
      }
      DestroyRequest& request = (*queue)[r];
      if (SceneObject* root = request.object.Get()) {
        if (root->_dead) continue;
        tree->assign(1, root);
        for (std::size_t i = 0; i < tree->size(); ++i) {
          for (Transform* child : (*tree)[i]->GetTransform().GetChildren()) tree->push_back(child->_owner);
        }
        for (SceneObject* o : *tree) {
          for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._destroyHookDone || !c._created) continue;
            c._destroyHookDone = true;
            detail::CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
          }
        }
        // The root leaves its parent; the children die with it.
        root->GetTransform().LeaveParentForDestruction();
        for (SceneObject* o : *tree) o->_dead = true;
        dead->insert(dead->end(), tree->begin(), tree->end());
      } else if (Component* c = request.component.Get()) {
        SceneObject& owner = *c->_sceneObject;
        if (!c->_destroyHookDone && c->_created) {
          c->_destroyHookDone = true;
          detail::CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        if (owner._dead) continue;
        auto& list = owner._components;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        RetireRunSlot(*c);
        if (it != list.end()) list.erase(it);
      }
    }
  }
  // Freed once every hook has run, children before parents. Each leaves a hole in its scene's list
  // rather than a pass over the list. The frame order keeps its entries for the freed components
  // (they never run again: their slots are retired), so deaths, some every frame, do not make
  // it rebuild.
  for (auto it = dead->rbegin(); it != dead->rend(); ++it) {
    if (dead->rend() - it > 4) SceneObject::FetchHead(&it[4]->_transform);
    SceneObject* o = *it;
    for (auto& c : o->_components) RetireRunSlot(*c);
    std::unique_ptr<SceneObject> owned = o->_scene->Take(*o);
  }
  // Unloaded scenes go away once their last object has.
  std::erase_if(_scenes, [this](const auto& s) {
    if (s->_loaded || s->GetObjectCount() != 0 || s.get() == _activeScene) return false;
    NoteStructureChanged();
    return true;
  });
}

void Engine::Data::DestroyRoots(Scene& scene) {
  std::vector<Ref<SceneObject>> roots;
  for (const auto& o : scene._objects) {
    if (o != nullptr && o->GetTransform().GetParent() == nullptr) roots.emplace_back(*o);
  }
  for (auto& r : roots) {
    if (SceneObject* o = r.Get(); o != nullptr && o->_scene == &scene) engine.Destroy(*o);
  }
}

}  // namespace Platform
