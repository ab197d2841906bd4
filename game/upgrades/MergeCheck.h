#pragma once
// MergeCheck: what the upgrade manager asks before it sells a merge. The balls manager answers it;
// the upgrades ask through this interface so they never reach into the balls.

class MergeCheck {
 public:
  /// Whether two free balls (not merging) share a number.
  virtual bool CanWeMerge() const = 0;
  /// Whether a merge is running: the pair it makes may be the highest, so the next one waits.
  virtual bool IsMerging() const = 0;

 protected:
  ~MergeCheck() = default;
};
