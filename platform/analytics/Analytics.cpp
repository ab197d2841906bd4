#include "platform/analytics/Analytics.h"

#include "platform/log/Log.h"

namespace Platform {

namespace {
std::unique_ptr<Analytics>& Slot() {
  static std::unique_ptr<Analytics> analytics = std::make_unique<LogAnalytics>();
  return analytics;
}
}  // namespace

Analytics& Analytics::Current() {
  return *Slot();
}

std::unique_ptr<Analytics> Analytics::SetCurrent(std::unique_ptr<Analytics> analytics) {
  auto previous = std::move(Slot());
  Slot() = analytics ? std::move(analytics) : std::make_unique<LogAnalytics>();
  return previous;
}

void LogAnalytics::Initialize() {
  if (_initialized) return;
  _initialized = true;
  Log::Information("Analytics session started");
}

}  // namespace Platform
