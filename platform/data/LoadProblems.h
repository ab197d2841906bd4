#pragma once
// LoadProblems: where a component loaded from a scene or template file reports what is wrong with it
// once every reference of the file is resolved (Component::CheckLoaded). Each problem fails the load
// like any other, logged as "<file>: <component path>.<field path>: <problem>"; a warning is logged the
// same way and the file still loads.

#include <string_view>

namespace Platform {

class LoadProblems {
 public:
  /// Reports a problem with the field at fieldPath (relative to the component, as "States[0].Name").
  virtual void Error(std::string_view fieldPath, std::string_view message) = 0;
  /// Reports something that loads but likely not as meant; logged as a warning, the load goes on.
  virtual void Warning(std::string_view fieldPath, std::string_view message) = 0;

 protected:
  ~LoadProblems() = default;
};

}  // namespace Platform
