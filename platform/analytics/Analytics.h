#pragma once
// Analytics: the session hook the game manager calls once at start-up. The default implementation
// sends nothing anywhere; it notes the session start in the log.

#include <memory>

namespace Platform {

class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Starts the analytics session. Calls after the first do nothing.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  /// The current implementation; the logging one until another is installed. Never null.
  static Analytics& Current();
  /// Installs an implementation (nullptr puts a fresh logging one back); returns the previous one.
  static std::unique_ptr<Analytics> SetCurrent(std::unique_ptr<Analytics> analytics);
};

/// Logs "Analytics session started" at information level on the first Initialize.
class LogAnalytics final : public Analytics {
 public:
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace Platform
