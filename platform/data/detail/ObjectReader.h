#pragma once
// Internal: building scene objects and their components from data-file JSON, for the scene loader
// and the template reader. Everything one file builds stays in its BuildContext, apart from the
// running scenes, until the file has loaded without a problem.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/AssetReader.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class Component;
class SceneObject;
}  // namespace Platform

namespace Platform::detail {

struct PendingReference {
  std::unique_ptr<ReferenceField> field;
  Json value;
  std::string path;
};

// A component built from the file, checked once its references are resolved.
struct BuiltComponent {
  Component* component;
  std::string path;
};

struct BuildContext : AssetReadContext {
  using AssetReadContext::AssetReadContext;
  bool templateMode = false;                          // references are relative to the template's root
  bool allowReferences = true;                        // data assets hold no scene references
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order, depth first
  std::vector<SceneObject*> roots;
  std::unordered_map<std::string, SceneObject*> ids;
  std::vector<PendingReference> references;
  std::vector<BuiltComponent> components;
};

/// Builds one object (and its components and children) under parent, or as a root; nullptr when
/// the value is no object. Problems go to the context; references wait for ResolveReferences.
SceneObject* BuildObject(BuildContext& ctx, const Json& value, const std::string& path, SceneObject* parent,
                         int depth);
/// Points every reference read so far at its object or component in this file.
void ResolveReferences(BuildContext& ctx);
/// Lets every built component report what its resolved fields make unusable.
void CheckComponents(BuildContext& ctx);
/// Logs a warning for every need (ComponentDoc::needs) of a built component that its object or its
/// ancestors do not meet, with the file, the component's path and what to add.
void WarnOfMissingNeeds(const BuildContext& ctx);
/// Reads the fields describe lists from the JSON object at path; keys that no field takes and that
/// are not reserved are problems.
void ReadFields(BuildContext& ctx, const Json& object, const std::string& path,
                std::initializer_list<std::string_view> reserved,
                const std::function<void(FieldVisitor&)>& describe);

}  // namespace Platform::detail
