#pragma once
// Turns its object every frame to face the same way as the main camera (parallel to it, not towards
// its position). The camera is captured once, when the component is created.

#include "platform/core/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVFaceCamera : public Platform::Component {
 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  /// One turn: forward = the camera's forward; nothing without a camera.
  void FaceToCamera();

  Platform::Ref<Platform::Camera> _currentMainCamera;
};

}  // namespace Korvane::Tools
