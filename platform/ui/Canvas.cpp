/*
 * Works out how many screen pixels a canvas unit covers and keeps the list of enabled canvases.
 * GetSize divides the stored screen size by GetScale, so the layout size follows both the mode and
 * the last SetScreenSize.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Platform {

std::span<const EnumEntry> EnumEntries(Canvas::ScaleMode) {
  static const EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"FitInside", 2}};
  return entries;
}

std::vector<Canvas*>& Canvas::LiveList() {
  static std::vector<Canvas*> live;
  return live;
}

void Canvas::OnEnable() {
  LiveList().push_back(this);
}

void Canvas::OnDisable() {
  std::erase(LiveList(), this);
}

void Canvas::SetScreenSize(Vector2 pixels) {
  // At least 1 pixel a side, so the logarithms and ratios in GetScale never start from zero.
  _screenSize = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
}

float Canvas::GetScale() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  if (scaleMode == ScaleMode::FitInside) {
    return std::min(_screenSize.x / referenceResolution.x, _screenSize.y / referenceResolution.y);
  }
  // Blending logarithms treats doubling and halving evenly: ratios 2 and 0.5 give 1 and -1, so a
  // match of 0.5 yields scale 1, not the plain mean of 1.25.
  const float logWidth = std::log2(_screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(_screenSize.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

Vector2 Canvas::GetSize() const {
  const float scale = GetScale();
  return {_screenSize.x / scale, _screenSize.y / scale};
}

void Canvas::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("scaleMode", scaleMode);
  visitor.Field("referenceResolution", referenceResolution);
  visitor.Field("match", match);
  visitor.Field("scaleFactor", scaleFactor);
  visitor.Field("sortOrder", sortOrder);
}

}  // namespace Platform
