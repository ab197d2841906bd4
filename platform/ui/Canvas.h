#pragma once
// Canvas: the root of a screen-space user interface. Everything under it is laid out in canvas
// units, which the scale mode maps to screen pixels so the layout keeps its shape at any window size.

#include <span>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class Canvas : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize = 0,    ///< one canvas unit is scaleFactor pixels
    ScaleWithScreenSize = 1,  ///< the reference resolution is fitted to the screen (see match)
    FitInside = 2,            ///< the whole reference resolution stays in view, whatever the window's shape
  };

  ScaleMode scaleMode = ScaleMode::FitInside;
  Vector2 referenceResolution{720.0f, 1280.0f};
  /// ScaleWithScreenSize: 0 fits the width, 1 fits the height, between blends them (logarithmically).
  float match = 0.5f;
  /// Pixels per canvas unit in ConstantPixelSize mode.
  float scaleFactor = 1.0f;
  /// Canvases with a higher order draw later and get pointer events first.
  int sortOrder = 0;

  /// Screen the canvas covers, in pixels; set by the user-interface system every frame.
  void SetScreenSize(Vector2 pixels);
  Vector2 GetScreenSize() const { return _screenSize; }
  /// Pixels per canvas unit now.
  float GetScale() const;
  /// Size of the canvas in canvas units (the screen divided by the scale).
  Vector2 GetSize() const;

  void Describe(FieldVisitor& visitor) override;

  /// Every canvas enabled on an active object now, in the order they came alive. The user
  /// interface reads this each frame instead of searching every object of every scene.
  static std::span<Canvas* const> GetLiveCanvases() { return LiveList(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<Canvas*>& LiveList();

  Vector2 _screenSize{720.0f, 1280.0f};
};

std::span<const EnumEntry> EnumEntries(Canvas::ScaleMode);

}  // namespace Platform
