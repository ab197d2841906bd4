/*
 * Keeps the current analytics implementation in one shared slot, which both static functions go
 * through.
 */
#include "platform/analytics/Analytics.h"

#include "platform/core/FallbackSlot.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
FallbackSlot<Analytics, LogAnalytics>& Slot() {
  // Built on first use, so it is ready even for calls made during static initialization.
  static FallbackSlot<Analytics, LogAnalytics> slot;
  return slot;
}
}  // namespace

Analytics& Analytics::Current() {
  return Slot().Get();
}

std::unique_ptr<Analytics> Analytics::SetCurrent(std::unique_ptr<Analytics> analytics) {
  return Slot().Replace(std::move(analytics));
}

void LogAnalytics::Initialize() {
  // Repeated calls must not log a second session start.
  if (_initialized) return;
  _initialized = true;
  Log::Information("Analytics session started");
}

}  // namespace Platform
