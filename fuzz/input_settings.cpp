// Fuzzes the input settings reader: any text either parses or is refused, never crashes, and every
// binding that parses names a valid control.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/InputSettings.h"
#include "platform/log/Log.h"

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Log::SetSink([](LogLevel, std::string_view) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto settings = InputSettings::Parse(text, "fuzz");
  if (!settings) return 0;
  for (const InputActionSettings& action : settings->actions) {
    if (action.name.empty() || !(action.pressPoint > 0.0f && action.pressPoint <= 1.0f)) std::abort();
    for (const InputBinding& b : action.bindings)
      if (b.kind == InputBinding::Kind::Control && !b.path.IsValid()) std::abort();
  }
  for (const InputAxisSettings& axis : settings->axes)
    for (ControlPath p : axis.negative)
      if (!p.IsValid()) std::abort();
  return 0;
}
