#pragma once
// The engine's log: three levels through one replaceable sink.
// The default sink writes to the console (information to stdout, warnings and errors to stderr).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Information, Warning, Error };

/// Receives every message; set with Log::SetSink. Called on the main thread.
using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Information(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// "[tag] message" at the warning level; the tag names the class or system that reports.
void Warning(std::string_view tag, std::string_view message);
/// "[tag] message" at the error level; the tag names the class or system that reports.
void Error(std::string_view tag, std::string_view message);
/// Replaces the sink and returns the previous one. An empty sink restores the console sink.
LogSink SetSink(LogSink sink);
/// Messages of a lower level than this are dropped (the default lets everything through).
void SetMinimumLevel(LogLevel level);
/// True when messages of this level reach the sink: code that logs every frame skips building
/// messages that would be dropped.
bool IsShown(LogLevel level);
}  // namespace Log

/// Captures every message while alive, restoring the previous sink on destruction. For tests and tools.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };
  explicit LogCapture(bool alsoForward = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return _entries; }
  /// True when some captured message of the given level contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { _entries.clear(); }

 private:
  std::vector<Entry> _entries;
  LogSink _previous;
};

}  // namespace Platform
