/*
 * Keeps one table entry per type id, filled piecemeal: name, factory and hooks arrive through
 * separate setters in any order, each creating the entry if needed. Readers therefore treat every
 * part as possibly absent. Make joins the parts for cloning, and names fall back on Demangle in
 * Component::GetTypeName.
 */
#include "platform/scene/ComponentTypes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "platform/scene/Component.h"

namespace Platform::ComponentTypes {
namespace {
struct Entry {
  std::string name;
  Factory factory = nullptr;
  const std::type_info* info = nullptr;  // the exact C++ type the hooks were told for
  std::uint8_t hooks = detail::AllHooks;
};
std::unordered_map<TypeId, Entry>& Table() {
  // Built on first use, so types may be recorded during static initialisation. Map elements keep
  // their address when the table grows, so pointers from FindName outlive later insertions.
  static std::unordered_map<TypeId, Entry> table;
  return table;
}
}  // namespace

void SetFactory(TypeId type, Factory factory) {
  Entry& e = Table()[type];
  if (e.factory == nullptr) e.factory = factory;
}

void SetHooks(TypeId type, const std::type_info& info, std::uint8_t hooks) {
  Entry& e = Table()[type];
  e.info = &info;
  e.hooks = hooks;
}

void SetName(TypeId type, std::string name) {
  Table()[type].name = std::move(name);
}

const std::string* FindName(TypeId type) {
  auto& table = Table();
  auto it = table.find(type);
  // An entry made only by SetFactory or SetHooks has an empty name, which counts as no name.
  return it != table.end() && !it->second.name.empty() ? &it->second.name : nullptr;
}

Factory FindFactory(TypeId type) {
  auto& table = Table();
  auto it = table.find(type);
  return it != table.end() ? it->second.factory : nullptr;
}

namespace {
// Falling back to all hooks costs some empty calls, whereas too small a mask would leave an
// overridden hook uncalled.
std::uint8_t HooksOf(const Entry& e, const Component& component) {
  // A caller may name a base class's identity for a derived object: its hooks are not the base's.
  if (e.info == nullptr || *e.info != typeid(component)) return detail::AllHooks;
  return e.hooks;
}
}  // namespace

std::uint8_t FindHooks(TypeId type, const Component& component) {
  auto& table = Table();
  auto it = table.find(type);
  return it != table.end() ? HooksOf(it->second, component) : detail::AllHooks;
}

Made Make(TypeId type) {
  auto& table = Table();
  auto it = table.find(type);
  Made made;
  if (it == table.end() || it->second.factory == nullptr) return made;
  made.component = it->second.factory();
  if (made.component) made.hooks = HooksOf(it->second, *made.component);
  return made;
}

std::string Demangle(const std::type_info& info) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string result = status == 0 && name ? name.get() : info.name();
  // Messages read better without the namespaces.
  std::size_t colon = result.rfind("::");
  // "Platform::Transform" has its last "::" at 8, so substr(10) gives "Transform". Template names
  // stay whole, as the last "::" may lie inside their arguments.
  if (colon != std::string::npos && result.find('<') == std::string::npos) result = result.substr(colon + 2);
  return result;
}

}  // namespace Platform::ComponentTypes
