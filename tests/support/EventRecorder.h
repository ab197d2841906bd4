#pragma once
// Test helper: records every event of type T raised while it is alive.

#include <vector>

#include "core/events/EventRegister.h"

namespace TestSupport {

template <class T>
class EventRecorder : public Korvane::Tools::KVEventListener<T> {
 public:
  EventRecorder() { Korvane::Tools::EventRegister::KVEventStartListening<T>(this); }
  ~EventRecorder() override { Korvane::Tools::EventRegister::KVEventStopListening<T>(this); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  void OnKVEvent(T eventType) override { events.push_back(eventType); }

  std::vector<T> events;
};

}  // namespace TestSupport
