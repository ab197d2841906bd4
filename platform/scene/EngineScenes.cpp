// Scenes and their objects: creating, adopting and unloading scenes, creating, finding and
// moving objects, and bringing new components to life.

#include "platform/log/Log.h"
#include "platform/scene/detail/EngineData.h"
#include "platform/scene/detail/HookCall.h"

namespace Platform {

// The scene goes to the end of _scenes, so its components run after those of earlier scenes. The
// list holds pointers, so the returned reference survives the list growing.
Scene& Engine::CreateScene(std::string name, std::string path) {
  _data->_scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), std::move(path), false)));
  Scene& s = *_data->_scenes.back();
  if (_data->_activeScene == nullptr) _data->_activeScene = &s;
  _data->NoteStructureChanged();
  return s;
}

void Engine::SetActiveScene(Scene& scene) {
  if (!scene._loaded || scene._persistent) {
    Log::Error("Engine.SetActiveScene: '" + scene.GetName() + "' cannot take new objects");
    return;
  }
  _data->_activeScene = &scene;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : _data->_scenes) {
    // An unloading scene stays listed until its last object is freed, so a new scene may already
    // share its name.
    if (s->_loaded && s->_name == name) return s.get();
  }
  return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
  if (scene._persistent) {
    Log::Error("Engine.UnloadScene: the persistent scene cannot be unloaded");
    return;
  }
  // Cleared before anything else: the search below must not pick this scene again, and objects
  // created by hooks during the unload must land elsewhere.
  scene._loaded = false;
  if (_data->_activeScene == &scene) {
    _data->_activeScene = nullptr;
    for (const auto& s : _data->_scenes) {
      if (s->_loaded) {
        _data->_activeScene = s.get();
        break;
      }
    }
  }
  // This only disables and queues the objects. ProcessDestruction later frees them and then the
  // scene, so the reference stays valid until then.
  _data->DestroyRoots(scene);
  _data->NoteStructureChanged();
}

void Engine::UnloadAllScenes() {
  // By index, with the size read each time, as hooks run by an unload may add scenes.
  for (std::size_t i = 0; i < _data->_scenes.size(); ++i) {
    if (_data->_scenes[i]->_loaded) UnloadScene(*_data->_scenes[i]);
  }
}

Scene& Engine::AdoptScene(std::string name, std::string path,
                          std::vector<std::unique_ptr<SceneObject>> objects, bool replaceOthers) {
  if (replaceOthers) UnloadAllScenes();
  Scene& scene = CreateScene(std::move(name), std::move(path));
  SetActiveScene(scene);
  std::vector<SceneObject*> adopted;
  adopted.reserve(objects.size());
  for (auto& o : objects) {
    o->_template = false;
    // Slots come before the next order refresh, which copies each slot number into its entries;
    // RunHook then indexes _runnable with it.
    for (auto& c : o->_components) _data->AcquireRunSlot(*c);
    adopted.push_back(o.get());
    scene.Append(std::move(o));
  }
  _data->NoteStructureChanged();
  // Parents come before their children, so one pass settles every active state.
  for (SceneObject* o : adopted) {
    // Settled for the whole set before the first OnCreate, so no hook sees a stale state further
    // down the tree.
    o->_activeInHierarchy = o->ComputeActiveInHierarchy();
  }
  _data->ActivateNewObjects(adopted);
  return scene;
}

void Engine::Data::MoveToScene(SceneObject& root, Scene& target) {
  std::vector<SceneObject*> tree{&root};
  // Breadth first: a root A with children B and C, and D under B, gives A, B, C, D. Appending in
  // that order keeps parents ahead of children in the target.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (Transform* child : tree[i]->GetTransform().GetChildren()) tree.push_back(child->_owner);
  }
  for (SceneObject* o : tree) {
    Scene* from = o->_scene;
    if (from == &target || from == nullptr) continue;
    std::unique_ptr<SceneObject> owned = from->Take(*o);
    if (owned) target.Append(std::move(owned));
  }
  NoteStructureChanged();
}

// ---- Objects ------------------------------------------------------------------------------

Scene& Engine::Data::SceneForNewObject() {
  // No scene is active once the last loaded one is unloaded. CreateScene then makes the new scene
  // active, so later objects share it.
  if (_activeScene != nullptr && _activeScene->_loaded) return *_activeScene;
  return engine.CreateScene("Scene");
}

SceneObject& Engine::CreateSceneObject(std::string name) {
  return CreateSceneObject(std::move(name), _data->SceneForNewObject());
}

SceneObject& Engine::CreateSceneObject(std::string name, Scene& scene) {
  Scene* target = &scene;
  if (!scene._loaded) {
    Log::Warning("Engine.CreateSceneObject: scene '" + scene.GetName() + "' is unloading; '" + name +
                 "' goes to the active scene");
    target = &_data->SceneForNewObject();
  }
  std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
  SceneObject& ref = *o;
  target->Append(std::move(o));
  // No component yet: the frame order is as it was.
  ref.UpdateActiveState();
  return ref;
}

// The caller owns the result. It is in no scene, so neither the frame order nor FindSceneObject
// reaches it.
std::unique_ptr<SceneObject> Engine::CreateTemplateObject(std::string name) {
  std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
  o->_template = true;
  return o;
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  if (object._template) {
    Log::Error("Engine.DontDestroyOnLoad: '" + object.GetName() + "' belongs to a template");
    return;
  }
  // The whole tree moves, even when a child is passed, so a hierarchy is not split between scenes.
  SceneObject& root = object.GetTransform().GetRoot().GetSceneObject();
  if (root._scene != _data->_persistent.get()) _data->MoveToScene(root, *_data->_persistent);
}

SceneObject* Engine::FindSceneObject(std::string_view name) const {
  auto search = [&](const Scene& s) -> SceneObject* {
    for (const auto& o : s._objects) {
      // Destroy clears the active flag at once, so an object awaiting its end is no longer found.
      // Among equal names the persistent scene wins, then the earliest scene.
      if (o != nullptr && o->_activeInHierarchy && o->GetName() == name) return o.get();
    }
    return nullptr;
  };
  if (SceneObject* o = search(*_data->_persistent)) return o;
  for (const auto& s : _data->_scenes) {
    if (SceneObject* o = search(*s)) return o;
  }
  return nullptr;
}

void Engine::Data::ActivateNewComponent(Component& component) {
  if (component._created) return;
  // Set before the hook, so a nested call for the same component returns at once and OnCreate runs
  // a single time.
  component._created = true;
  detail::CallHook(component, "OnCreate", [&component] { component.OnCreate(); });
  component.UpdateLive();
}

void Engine::Data::ActivateNewObjects(const std::vector<SceneObject*>& objects) {
  // Handles: OnCreate may destroy (between frames, free) objects of the set.
  detail::ScratchStack<Ref<SceneObject>>::Lease refs(_activating);
  refs->assign(objects.begin(), objects.end());
  for (auto& r : *refs) {
    SceneObject* o = r.Get();
    if (o == nullptr) continue;
    // By index, as OnCreate may add components to this object and regrow the list; those already
    // created are skipped.
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      // A component destroyed before its turn never gets OnCreate, and as _created stays false,
      // ProcessDestruction skips its OnDestroy too.
      if (!c._created && !c._destroyRequested) ActivateNewComponent(c);
    }
  }
}

}  // namespace Platform
