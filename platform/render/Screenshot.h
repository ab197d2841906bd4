#pragma once
// Writes a frame read back from the render device to a PNG file.

#include <string>

#include "platform/render/RenderDevice.h"

namespace Platform {

/// Writes the capture as an 8-bit RGBA PNG. False, after logging why, when the capture is empty or
/// the file cannot be written.
bool WritePng(const FrameCapture& capture, const std::string& path);

/// Reads back the device's last frame and writes it to path. False on a null device or failure.
bool SaveScreenshot(RenderDevice& device, const std::string& path);

}  // namespace Platform
