#pragma once
// Edit, see, repeat (F5 in the window): reads the scene and its templates again from disk and
// restarts it. A scene that no longer loads keeps the one running and shows its first problems (file
// and field) in a panel across the window until a later F5 loads it.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "play/GameRunner.h"
#include "play/RunSettings.h"

namespace Platform {
class Engine;
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Play {

/// Reads the scene of `run` and its templates from disk again and loads it in place of the running
/// scene (F5). False, with the logged problems in `problems` and the running scene kept, when it
/// cannot load.
bool ReloadScene(Platform::Engine& engine, const RunSettings& run, const GameRunner& runner,
                 std::vector<std::string>& problems);

/// Where a reload that failed says why, across the window.
class SceneReloadPanel {
 public:
  /// Problems shown at most; the rest are counted.
  static constexpr std::size_t ShownProblems = 6;

  /// Builds the panel's canvas in the engine's persistent scene, hidden.
  explicit SceneReloadPanel(Platform::Engine& engine);

  /// Shows what failed: the scene's name and its first problems.
  void ShowProblems(const std::string& scene, const std::vector<std::string>& problems);
  void Hide();
  bool IsVisible() const { return _visible; }
  /// The text shown.
  std::string Text() const;
  /// Keeps the text readable at the window's pixel scale.
  void SetPixelScale(float scale);

 private:
  Platform::Ref<Platform::SceneObject> _root;
  Platform::Ref<Platform::TextLabel> _label;
  bool _visible = false;
};

}  // namespace Play
