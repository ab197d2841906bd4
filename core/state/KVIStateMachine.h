#pragma once
// The part of a state machine that does not depend on its enumeration.

namespace Korvane::Tools {

class KVIStateMachine {
 public:
  virtual ~KVIStateMachine() = default;
  /// Whether every state change is also raised on the event bus.
  virtual bool TriggerEvents() const = 0;
  virtual void SetTriggerEvents(bool value) = 0;
};

}  // namespace Korvane::Tools
