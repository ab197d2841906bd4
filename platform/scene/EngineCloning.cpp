// Cloning (Instantiate): objects, then components, then fields remapped across the copy, then
// hooks.

#include "platform/log/Log.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Template.h"
#include "platform/scene/detail/EngineData.h"

namespace Platform {

// Lends one set of working lists per nesting depth, so a clone started while another is being
// built does not overwrite its lists: the outer one uses set 0, the inner one set 1. Leases must
// end in reverse order of creation, since the depth is a plain counter.
class Engine::Data::CloneScratch::Lease {
 public:
  explicit Lease(Data& data) : _data(data) {
    if (_data._cloneDepth == _data._cloneScratch.size())
      _data._cloneScratch.push_back(std::make_unique<CloneScratch>());
    // The sets are held by pointer, so this address stays valid when a nested lease makes the
    // outer vector grow.
    _scratch = _data._cloneScratch[_data._cloneDepth++].get();
  }
  ~Lease() {
    _scratch->order.clear();
    _scratch->remap.Clear();
    --_data._cloneDepth;
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  CloneScratch* operator->() const { return _scratch; }

 private:
  Data& _data;
  CloneScratch* _scratch;
};

// Builds the copy in scene, which must not be null, appends its objects to created and returns the
// new root. The root has no parent yet and nothing has been activated; the Instantiate overloads
// do both afterwards.
SceneObject* Engine::Data::CloneTree(const SceneObject& original, Scene* scene,
                                     std::vector<SceneObject*>& created) {
  // Objects first (so references across the tree can be remapped), then fields, then hooks.
  // The working lists are kept from clone to clone: a template is cloned thousands of times when
  // a scene is filled with copies. The originals' components are visited in `order`, the clones
  // in `created`.
  CloneScratch::Lease scratch(*this);
  std::vector<std::pair<const SceneObject*, std::size_t>>& order = scratch->order;  // with its parent's index
  ObjectRemap& remap = scratch->remap;
  order.emplace_back(&original, 0);
  std::size_t componentCount = 0;
  // Walks by index because the list grows during the loop. Parents always come before their
  // children: a root with children A and B, where A has a child C, gives root, A, B, C with parent
  // indices 0, 0, 0, 1.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* o = order[i].first;
    componentCount += o->_components.size();
    for (Transform* child : o->GetTransform().GetChildren()) order.emplace_back(child->_owner, i);
  }
  // The caller's list may already hold objects, so indices into order are shifted by this offset
  // when they are used on created.
  const std::size_t first = created.size();
  remap.Reserve(order.size() + componentCount);
  created.reserve(first + order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* src = order[i].first;
    std::string name;
    if (i == 0) {
      constexpr std::string_view Suffix = "(Clone)";
      name.reserve(src->_name.size() + Suffix.size());
      name.append(src->_name).append(Suffix);
    } else {
      name = src->_name;
    }
    std::unique_ptr<SceneObject> o(new SceneObject(engine, std::move(name)));
    SceneObject& dst = *o;
    dst._layer = src->_layer;
    dst._tag = src->_tag;
    dst._activeSelf = src->_activeSelf;
    dst._transform._localPosition = src->_transform._localPosition;
    dst._transform._localRotation = src->_transform._localRotation;
    dst._transform._localScale = src->_transform._localScale;
    dst._components.reserve(src->_components.size());
    dst._transform._children.reserve(src->_transform.GetChildCount());
    scene->Append(std::move(o));
    remap.Add(src, &dst);
    if (i != 0) {
      // The parent's clone exists already because order lists parents first. In the example above,
      // C looks up created[first + 1], the clone of A.
      SceneObject* parentClone = created[first + order[i].second];
      dst._transform._parent = &parentClone->_transform;
      parentClone->_transform.AppendChild(dst._transform);
    }
    created.push_back(&dst);
  }
  // Components: built by their registered factory, else skipped with an error.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SceneObject* src = order[i].first;
    SceneObject* dst = created[first + i];
    for (const auto& c : src->_components) {
      // A component waiting for destruction is left out here and again in the field pass, so it
      // gets no entry in remap.
      if (c->_destroyRequested) continue;
      ComponentTypes::Made made = ComponentTypes::Make(c->_typeId);
      if (!made.component) {
        Log::Error("Engine.Instantiate: " + c->GetTypeName() + " on '" + src->GetName() +
                   "' is not a registered component type and is not cloned");
        continue;
      }
      made.component->_enabled = c->_enabled;
      Component& added = dst->Attach(std::move(made.component), c->_typeId, made.hooks);
      remap.Add(c.get(), &added);
    }
  }
  // Fields, once every object and component of the clone exists.
  for (const auto& [src, parentIndex] : order) {
    for (const auto& c : src->_components) {
      if (c->_destroyRequested) continue;
      auto* target = static_cast<Component*>(remap.Find(c.get()));
      // Without a clone there is nothing to fill in; this is the case for types that had no
      // factory in the pass above.
      if (target == nullptr) continue;
      // Describe is called on source and target alike and is not const, hence the cast.
      auto* source = const_cast<Component*>(c.get());
      CopyFields([source](FieldVisitor& v) { source->Describe(v); },
                 [target](FieldVisitor& v) { target->Describe(v); }, remap);
    }
  }
  // Each component attached has joined the frame order (SceneObject::Attach).
  return created[first];
}

// Passes the world position and rotation, because the copy has no parent and its copied local
// values could put it elsewhere. An original at local x 2 under an unrotated, unscaled parent at x
// 10 is cloned at x 12.
SceneObject& Engine::Instantiate(const SceneObject& original) {
  return Instantiate(original, original.GetTransform().GetPosition(), original.GetTransform().GetRotation(),
                     nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
  Scene* scene = parent != nullptr ? parent->GetSceneObject().GetScene() : &_data->SceneForNewObject();
  // A parent inside a template's tree belongs to no scene, so the clone goes where any new object
  // would.
  if (scene == nullptr) scene = &_data->SceneForNewObject();
  // Per nesting depth: OnCreate may clone again.
  detail::ScratchStack<SceneObject*>::Lease created(_data->_cloned);
  SceneObject* root = _data->CloneTree(original, scene, *created);
  if (parent != nullptr) {
    root->_transform.SetParent(parent, false);
  }
  // Active states are settled for the whole tree before activation starts, so code run by one
  // object sees correct states on the others. Parents come first in the list, as a child's state
  // depends on its parent's.
  for (SceneObject* o : *created) o->UpdateActiveState();
  _data->ActivateNewObjects(*created);
  return *root;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  Scene* scene = parent != nullptr ? parent->GetSceneObject().GetScene() : &_data->SceneForNewObject();
  if (scene == nullptr) scene = &_data->SceneForNewObject();
  detail::ScratchStack<SceneObject*>::Lease created(_data->_cloned);
  SceneObject* root = _data->CloneTree(original, scene, *created);
  if (parent != nullptr) root->_transform.SetParent(parent, false);
  // Set after parenting, so that the given position and rotation hold in the world whatever the
  // parent's placement, and before activation, so that hooks find the object in its final place.
  root->_transform.SetPosition(position);
  root->_transform.SetRotation(rotation);
  for (SceneObject* o : *created) o->UpdateActiveState();
  _data->ActivateNewObjects(*created);
  return *root;
}

SceneObject& Engine::Instantiate(const Template& original) {
  return Instantiate(original.GetRoot());
}

SceneObject& Engine::Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  return Instantiate(original.GetRoot(), position, rotation, parent);
}

}  // namespace Platform
