/*
 * Turns a camera's placement and lens into matrices, and maps points both ways between world and
 * screen. Both directions go through ViewProjection, so they agree only when given the same width
 * and height. ScreenToWorldPoint builds on ScreenPointToRay and then walks along the ray to the
 * wanted depth.
 */
#include "platform/render/CameraView.h"

#include <cmath>

namespace Platform {
namespace {

Matrix4x4 MirrorZ() {
  Matrix4x4 m;
  m(2, 2) = -1.0f;
  return m;
}

}  // namespace

Matrix4x4 CameraView::ViewMatrix() const {
  // The camera looks along its +z; GL's view space looks along -z, so the mirror flips depth.
  return MirrorZ() * Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4x4 CameraView::ProjectionMatrix(float aspect) const {
  if (aspect <= 0.0f) aspect = 1.0f;
  if (orthographic) {
    const float h = orthographicSize;
    return Matrix4x4::Orthographic(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world, int width, int height) const {
  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const Vector4 clip = ViewProjection(aspect) * Vector4{world.x, world.y, world.z, 1.0f};
  const float depth = Vector3::Dot(world - position, rotation * Vector3::Forward());
  // A point in the plane of a perspective camera has w = 0, so a tiny w stands in to avoid
  // dividing by zero. Negative w is kept: points behind the camera still get x and y, and callers
  // must check z.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, depth};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen, int width, int height) const {
  Vector3 origin, direction;
  ScreenPointToRay({screen.x, screen.y}, width, height, origin, direction);
  const Vector3 forward = rotation * Vector3::Forward();
  const float along = Vector3::Dot(direction, forward);
  // Orthographic rays start on the near plane, so that offset is subtracted: depth 10 with
  // nearClip 0.3 moves 9.7.
  if (orthographic) return origin + direction * (screen.z - Vector3::Dot(origin - position, forward));
  // A slanted unit ray must go further to reach a depth: depth 8 with along 0.8 moves 10.
  return position + direction * (std::fabs(along) > 1e-6f ? screen.z / along : 0.0f);
}

void CameraView::ScreenPointToRay(Vector2 screen, int width, int height, Vector3& origin,
                                  Vector3& direction) const {
  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const Matrix4x4 inverse = ViewProjection(aspect).Inverse();
  const float nx = width > 0 ? screen.x / width * 2.0f - 1.0f : 0.0f;
  const float ny = height > 0 ? screen.y / height * 2.0f - 1.0f : 0.0f;
  const Vector3 nearPoint = inverse.MultiplyPoint({nx, ny, -1.0f});
  const Vector3 farPoint = inverse.MultiplyPoint({nx, ny, 1.0f});
  origin = nearPoint;
  direction = (farPoint - nearPoint).Normalized();
}

}  // namespace Platform
