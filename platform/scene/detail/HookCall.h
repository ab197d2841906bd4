#pragma once
// Internal: runs one hook, turning an escaping exception into an error in the log.

#include <exception>
#include <string>

namespace Platform {
class Component;
}

namespace Platform::detail {

void ReportHookException(const Component& component, const char* hook, const std::string& what);

template <class F>
inline void CallHook(const Component& component, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    ReportHookException(component, hook, e.what());
  } catch (...) {
    ReportHookException(component, hook, "unknown exception");
  }
}

}  // namespace Platform::detail
