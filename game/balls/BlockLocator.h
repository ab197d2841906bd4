#pragma once
// BlockLocator: where the blocks in play are, for a ball that has lost its way. The level manager,
// which holds the picture, provides it; the balls only ask, so they need not know the picture.

#include "platform/math/Vector3.h"

class BlockLocator {
 public:
  /// Calls visit(context, position) for every block still in play, without allocating.
  virtual void VisitLiveBlocks(void (*visit)(void* context, Platform::Vector3 position),
                               void* context) const = 0;

  /// The locator in use, or nullptr when no picture is held (set and cleared by its provider).
  static const BlockLocator* Current() { return _current; }
  static void SetCurrent(const BlockLocator* locator) { _current = locator; }

 protected:
  ~BlockLocator() = default;

 private:
  static inline const BlockLocator* _current = nullptr;
};
