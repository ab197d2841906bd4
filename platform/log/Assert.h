#pragma once
// ZV_ASSERT(condition, tag, message[, value]): a check for our own mistakes, never for outside data
// (files, scenes, input: those log and carry on). When the condition is false, the message is
// logged as an error, "[tag] message"; a debug build then stops on the spot, while a release build
// (NDEBUG) returns from the calling function, with `value` when it returns one.
//
//   ZV_ASSERT(body != nullptr, "PhysicsWorld", "a body was synced after its removal");
//   ZV_ASSERT(index < _count, "RenderQueue", "item index out of range", nullptr);

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"

namespace Platform::Detail {

/// Logs the failed check; in a debug build, also names the condition and its place, then stops.
inline void AssertFailed(std::string_view tag, std::string_view message, const char* condition,
                         const char* file, int line) {
  Log::Error(tag, message);
#ifndef NDEBUG
  std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
#else
  (void)condition;
  (void)file;
  (void)line;
#endif
}

}  // namespace Platform::Detail

#define ZV_ASSERT(condition, tag, message, ...)                                           \
  do {                                                                                    \
    if (!(condition)) [[unlikely]] {                                                      \
      ::Platform::Detail::AssertFailed((tag), (message), #condition, __FILE__, __LINE__); \
      return __VA_ARGS__;                                                                 \
    }                                                                                     \
  } while (false)
