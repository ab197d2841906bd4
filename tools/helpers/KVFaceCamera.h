#pragma once
// Turns its object every frame to face the same way as the main camera (parallel to it, not towards
// its position). The camera is captured once, before the component's first frame: cameras count only
// once enabled, and by then every camera of the same scene file is.

#include "platform/core/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVFaceCamera : public Platform::Component {
 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  /// One turn: forward = the camera's forward; nothing without a camera.
  void FaceToCamera();

  Platform::Ref<Platform::Camera> _currentMainCamera;
};

}  // namespace Korvane::Tools
