/*
 * Reads a frame back from the device, checks its size and encodes it as a PNG; a failure at any
 * step is logged and returned as false.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include "platform/log/Log.h"

namespace Platform {

bool WritePng(const FrameCapture& capture, const std::string& path) {
  // The encoder reads width * height * 4 bytes unchecked, so 720 x 1280 needs exactly 3,686,400.
  // Widening width first keeps the product out of int.
  if (capture.width <= 0 || capture.height <= 0 ||
      capture.rgba.size() != static_cast<std::size_t>(capture.width) * capture.height * 4) {
    Log::Error("[Render] No frame to write to " + path);
    return false;
  }
  if (stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(),
                     capture.width * 4) == 0) {
    Log::Error("[Render] The screenshot could not be written to " + path);
    return false;
  }
  return true;
}

bool SaveScreenshot(RenderDevice& device, const std::string& path) {
  FrameCapture capture;
  if (!device.ReadFrame(capture)) {
    Log::Warning("[Render] No rendered frame to save as " + path + " (" + device.Describe() + " device)");
    return false;
  }
  return WritePng(capture, path);
}

}  // namespace Platform
