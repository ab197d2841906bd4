// Feeds arbitrary bytes to the picture decoder: it must refuse or decode, never crash or overrun.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/log/Log.h"
#include "platform/resources/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  auto image = Platform::Image::DecodePng("fuzz", std::span<const std::uint8_t>(data, size));
  if (image != nullptr) {
    // Touch the corners and one past them: reads must stay inside the pixel buffer.
    const int w = image->Width(), h = image->Height();
    volatile float sink = image->GetPixel(0, 0).a + image->GetPixel(w - 1, h - 1).r +
                          image->GetPixel(w, h).g + image->GetPixel(-1, 0).b;
    (void)sink;
    if (image->Pixels32().size() != static_cast<std::size_t>(w) * h * 4) __builtin_trap();
  }
  return 0;
}
