#pragma once
// The notice that saving fails ("Progress is not being saved: disk full"): a text
// label across the top of the window, shown from the first failed save until a save succeeds.

#include <string>

#include "platform/core/Ref.h"

namespace Platform {
class Engine;
class SceneObject;
class TextLabel;
}  // namespace Platform

class SaveFailureNotice {
 public:
  /// Builds the notice's canvas in the engine's persistent scene, hidden.
  explicit SaveFailureNotice(Platform::Engine& engine);

  /// Shows or hides the notice after the frame's saves; cheap when nothing changed.
  void Update(float pixelScale);
  bool IsVisible() const { return _visible; }
  /// The text shown (empty while hidden).
  std::string Text() const;

 private:
  Platform::Ref<Platform::SceneObject> _root;
  Platform::Ref<Platform::TextLabel> _label;
  bool _visible = false;
};
