#pragma once
// ArenaCamera: keeps the action in view when the arena is wider than the screen. On the main
// camera of a side view, it follows the player's x, never showing past the arena's edges
// (LeftEdge, RightEdge, world x); when the whole width fits the view it stays at the middle.
// The width seen is worked out each frame from the camera's field of view, its distance to the
// plane of play (z = 0) and the screen's shape, so a window made narrow scrolls.

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Platform {
class Camera;
class FieldVisitor;
class SceneObject;
}  // namespace Platform

class ArenaCamera : public Platform::Component {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// World x of the arena's left and right edges.
  float LeftEdge = -16.0f;
  float RightEdge = 16.0f;
  /// How quickly the view catches up with the player, per second (0: at once).
  float FollowSpeed = 4.0f;

  /// Half the width of the plane of play in view now, world units.
  float HalfViewWidth() const;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  Platform::Camera* GetCamera() const;
  float _baseX = 0.0f;
};
