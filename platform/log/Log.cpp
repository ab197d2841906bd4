/*
 * Filters messages by level and hands those that pass to one process-wide sink. The plain and
 * tagged helpers all end in Write, which compares the level with the minimum and then calls the
 * sink. A LogCapture swaps itself in as that sink through SetSink and puts the earlier one back
 * when destroyed, so nested captures must end in reverse order of creation.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <string>

namespace Platform {
namespace {

void ConsoleSink(LogLevel level, std::string_view message) {
  std::FILE* out = level == LogLevel::Information ? stdout : stderr;
  const char* prefix = level == LogLevel::Information ? ""
                       : level == LogLevel::Warning   ? "warning: "
                                                      : "error: ";
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  if (level != LogLevel::Information) std::fflush(out);
}

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
LogSink& Sink() {
  static LogSink sink = ConsoleSink;
  return sink;
}

std::string Tagged(std::string_view tag, std::string_view message) {
  std::string text;
  // The 3 extra characters are the two brackets and the space: tag "Ui" and message "late" give 2
  // + 4 + 3 = 9, "[Ui] late".
  text.reserve(tag.size() + message.size() + 3);
  text.append("[").append(tag).append("] ").append(message);
  return text;
}

LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Information;
  return level;
}

}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  // Dropped here, before the sink, so a LogCapture doesn't see messages below the minimum either.
  if (level < MinimumLevel()) return;
  Sink()(level, message);
}
void Information(std::string_view message) {
  Write(LogLevel::Information, message);
}
void Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Warning(std::string_view tag, std::string_view message) {
  Write(LogLevel::Warning, Tagged(tag, message));
}
void Error(std::string_view tag, std::string_view message) {
  Write(LogLevel::Error, Tagged(tag, message));
}

LogSink SetSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  // The stored sink is never left empty, so Write can call it without a check.
  Sink() = sink ? std::move(sink) : LogSink(ConsoleSink);
  return previous;
}

void SetMinimumLevel(LogLevel level) {
  MinimumLevel() = level;
}

bool IsShown(LogLevel level) {
  return level >= MinimumLevel();
}
}  // namespace Log

LogCapture::LogCapture(bool alsoForward) {
  // The sink keeps a pointer to this capture, so the object must stay at its address until the
  // destructor replaces the sink.
  _previous = Log::SetSink([this, alsoForward](LogLevel level, std::string_view message) {
    _entries.push_back({level, std::string(message)});
    if (alsoForward && _previous) _previous(level, message);
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view text) const {
  for (const Entry& e : _entries)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Entry& e : _entries)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const Entry& e : _entries) n += e.level == level;
  return n;
}

}  // namespace Platform
