/*
 * Holds the process-wide analytics implementation in one function-local slot that Current reads
 * and SetCurrent replaces.
 */
#include "platform/analytics/Analytics.h"

#include "platform/core/detail/FallbackSlot.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
detail::FallbackSlot<Analytics, LogAnalytics>& Slot() {
  static detail::FallbackSlot<Analytics, LogAnalytics> slot;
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
  // The flag belongs to the object, so a fresh LogAnalytics put in by SetCurrent(nullptr) logs a
  // start again.
  if (_initialized) return;
  _initialized = true;
  Log::Information("Analytics session started");
}

}  // namespace Platform
