/*
 * Keeps the enabled cameras in one static list, picks the main one from it, and turns a camera's
 * transform and lens fields into matrices or a CameraView. OnEnable and OnDisable maintain the
 * list that Main() searches. When drawables are queued, only the camera Main() returns passes its
 * GetView() result and culling mask to the draw context.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

std::span<const EnumEntry> EnumEntries(Camera::Projection) {
  // Static because the returned span points into this array and must outlive the call; the numbers
  // match the enumerators' values.
  static constexpr EnumEntry entries[] = {{"Perspective", 0}, {"Orthographic", 1}};
  return entries;
}

Camera* Camera::Main() {
  for (Camera* c : _enabled) {
    if (c->GetSceneObject().CompareTag(MainCameraTag)) return c;
  }
  return _enabled.empty() ? nullptr : _enabled.front();
}

void Camera::OnEnable() {
  // Order matters: without a tagged camera Main() takes the front, so a camera disabled and
  // enabled again goes behind the others.
  _enabled.push_back(this);
}

void Camera::OnDisable() {
  _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end());
}

Matrix4x4 Camera::GetViewMatrix() const {
  // Our forward is +z; GL's view space looks down -z, so flip z after the inverse placement.
  const Transform& t = GetTransform();
  // Unit scale keeps the object's own scale from stretching the view. With an unrotated camera at
  // the origin, a point at z = 5 ends up at z = -5.
  Matrix4x4 world = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One());
  Matrix4x4 flip;
  flip(2, 2) = -1.0f;
  return flip * world.Inverse();
}

Matrix4x4 Camera::GetProjectionMatrix(float aspect) const {
  // A zero or negative aspect, as from an empty viewport, counts as square.
  if (aspect <= 0.0f) aspect = 1.0f;
  if (IsOrthographic()) {
    float h = orthographicSize;
    // With orthographicSize 5 and aspect 2 this spans -10..10 across and -5..5 up.
    return Matrix4x4::Orthographic(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

CameraView Camera::GetView() const {
  CameraView view;
  const Transform& t = GetTransform();
  view.position = t.GetPosition();
  view.rotation = t.GetRotation();
  view.fieldOfView = fieldOfView;
  view.nearClip = nearClip;
  view.farClip = farClip;
  view.orthographic = IsOrthographic();
  view.orthographicSize = orthographicSize;
  // A faint lift towards the top gives the flat background colour some depth.
  view.backgroundBottom = backgroundColor;
  // A channel of 0.1 becomes 0.1 + 0.9 * 0.07 = 0.163; alpha is then put back to the background's
  // own.
  view.backgroundTop = Color::Lerp(backgroundColor, Color::White(), 0.07f);
  view.backgroundTop.a = backgroundColor.a;
  return view;
}

void Camera::QueueItems(DrawContext& context) {
  // A view already set for this context is kept.
  if (context.viewSet || Main() != this || !context.Owns(*this)) return;
  context.SetView(GetView(), cullingMask);
}

void Camera::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v.Field("projection", projection, {.description = "Perspective or Orthographic"});
  v.Field("fieldOfView", fieldOfView,
          {.description = "vertical field of view (perspective)", .unit = "degrees", .min = 0, .max = 180});
  v.Field("orthographicSize", orthographicSize,
          {.description = "half the view's height (orthographic)", .unit = "units", .min = 0});
  v.Field("nearClip", nearClip, {.description = "nearest distance drawn", .unit = "units", .min = 0});
  v.Field("farClip", farClip, {.description = "farthest distance drawn", .unit = "units", .min = 0});
  v.Field("backgroundColor", backgroundColor, {.description = "colour behind everything"});
  v.Field("cullingMask", cullingMask, {.description = "layers this camera draws", .layerMask = true});
  v.Field("depth", depth, {.description = "cameras draw in increasing depth"});
}

}  // namespace Platform
