#pragma once
// The frame-time overlay of the windowed game (F3): a small panel in the top-left corner with the
// frame time and rate, the CPU time of the frame's game work and of its render submission, and the
// draw calls. Figures are averaged over a quarter second so they can be read.

#include <string>

#include "platform/core/Ref.h"

namespace Platform {
class Engine;
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Play {

/// What one frame cost, measured by the frame loop.
struct FrameTimes {
  double frameSeconds = 0;   ///< real time since the previous frame (what the pacer kept)
  double updateSeconds = 0;  ///< CPU time of the frame's work before rendering
  double renderSeconds = 0;  ///< CPU time of collecting and submitting the frame's drawing
  int drawCalls = 0;
  int meshInstances = 0;
};

class FrameTimeOverlay {
 public:
  /// Builds the overlay's canvas in the engine's persistent scene, hidden.
  explicit FrameTimeOverlay(Platform::Engine& engine);

  void SetVisible(bool visible);
  bool IsVisible() const { return _visible; }
  void Toggle() { SetVisible(!_visible); }

  /// Adds one frame's figures; the text changes when a quarter second has been gathered.
  void AddFrame(const FrameTimes& times, float pixelScale);
  /// A last line naming the graphics quality in force.
  void SetQualityLine(std::string line) { _qualityLine = std::move(line); }
  /// The text shown now.
  std::string Text() const;

 private:
  Platform::Ref<Platform::SceneObject> _root;
  Platform::Ref<Platform::TextLabel> _label;
  bool _visible = false;
  std::string _qualityLine;
  FrameTimes _sum;
  double _worstFrame = 0;
  int _frames = 0;
};

}  // namespace Play
