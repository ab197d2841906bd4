#pragma once
// What a camera sees: placement and lens, turned into the matrices the renderer draws with and the
// conversions between world and screen that picking and world-space UI need.
// The world is left-handed: +x right, +y up, +z away from a camera with no rotation.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct CameraView {
  Vector3 position{0.0f, 0.0f, -10.0f};
  Quaternion rotation = Quaternion::Identity();
  float fieldOfView = 60.0f;  ///< vertical, degrees (perspective)
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the visible height in world units (orthographic)
  Color backgroundTop{0.17f, 0.19f, 0.27f, 1.0f};
  Color backgroundBottom{0.09f, 0.10f, 0.15f, 1.0f};

  /// World to view space (GL's right-handed view space, looking down its -z).
  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;
  Matrix4x4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

  /// Screen point in pixels (origin bottom-left) of a world point; z is the distance in front of the
  /// camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world, int width, int height) const;
  /// The world point at the given screen pixel (origin bottom-left) and distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen, int width, int height) const;
  /// Origin and unit direction of the ray through a screen pixel.
  void ScreenPointToRay(Vector2 screen, int width, int height, Vector3& origin, Vector3& direction) const;
};

}  // namespace Platform
