#pragma once
// MergeCheck: what the upgrade manager asks before it sells a merge. The balls manager answers it;
// the upgrades ask through this interface so they never reach into the balls.

class MergeCheck {
 public:
  /// Whether two free balls (not merging) share a number.
  virtual bool CanWeMerge() const = 0;

 protected:
  ~MergeCheck() = default;
};
