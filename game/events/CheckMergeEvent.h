#pragma once
// Asks the menu to re-evaluate whether a merge is possible.

#include "core/events/KVEventManager.h"

struct CheckMergeEvent {
  bool CanWeMerge = false;

  CheckMergeEvent() = default;
  explicit CheckMergeEvent(bool argCanWeMerge) : CanWeMerge(argCanWeMerge) {}

  /// The shared record that Trigger fills in.
  static CheckMergeEvent e;

  /// Writes the flag into `e` and raises a copy of it.
  static void Trigger(bool argCanWeMerge) {
    e.CanWeMerge = argCanWeMerge;
    Korvane::Tools::KVEventManager::TriggerEvent<CheckMergeEvent>(e);
  }
};

inline CheckMergeEvent CheckMergeEvent::e{};
