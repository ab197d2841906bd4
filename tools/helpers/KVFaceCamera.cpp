/*
 * Copies the main camera's forward direction to its own transform each frame, through a reference
 * tested before every use.
 */
#include "tools/helpers/KVFaceCamera.h"

#include "platform/scene/SceneObject.h"

namespace Korvane::Tools {

void KVFaceCamera::OnStart() {
  _currentMainCamera.Reset(Platform::Camera::Main());
}

void KVFaceCamera::OnFrame() {
  FaceToCamera();
}

void KVFaceCamera::FaceToCamera() {
  if (!_currentMainCamera) return;
  GetTransform().SetForward(_currentMainCamera->GetTransform().Forward());
}

}  // namespace Korvane::Tools
