#pragma once
// The one current implementation of a replaceable service (audio device, vibration
// device, analytics). Never empty: a stand-in of type Fallback takes the place of a null one, so
// callers need no check.

#include <memory>
#include <utility>

namespace Platform {

template <class Interface, class Fallback>
class FallbackSlot {
 public:
  Interface& Get() { return *_current; }
  /// Installs next (a new Fallback when null) and hands back the one it replaces.
  std::unique_ptr<Interface> Replace(std::unique_ptr<Interface> next) {
    std::unique_ptr<Interface> previous = std::move(_current);
    _current = next ? std::move(next) : std::make_unique<Fallback>();
    return previous;
  }

 private:
  std::unique_ptr<Interface> _current = std::make_unique<Fallback>();
};

}  // namespace Platform
