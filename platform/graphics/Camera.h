#pragma once
// Camera: where the scene is seen from and how (perspective or orthographic). The main camera is the
// first enabled camera on an object tagged "MainCamera", else the first enabled camera; it gives each
// rendered frame its view and the layers drawn.

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/CameraView.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class Camera : public Component, public Drawable {
 public:
  Camera() : Drawable(DrawOrder::View, false) {}
  enum class Projection { Perspective, Orthographic };
  static constexpr const char* MainCameraTag = "MainCamera";

  Projection projection = Projection::Perspective;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  /// Half the visible height in world units (orthographic).
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1.0f};
  /// Layers drawn (bit n = layer n).
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  /// Cameras draw in increasing depth order.
  float depth = 0.0f;

  /// The main camera, or nullptr when no camera is enabled.
  static Camera* Main();
  /// Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& AllEnabled() { return _enabled; }

  bool IsOrthographic() const { return projection == Projection::Orthographic; }
  /// World to camera space, in OpenGL's convention (the camera looks down its -z); the camera's
  /// own forward is +z, as for every object.
  Matrix4x4 GetViewMatrix() const;
  /// Camera space to clip space for an aspect ratio of width / height.
  Matrix4x4 GetProjectionMatrix(float aspect) const;
  /// What this camera sees now: placement, lens, and the background (a faint lift towards the top).
  CameraView GetView() const;
  /// As the main camera, sets the frame's view and culling mask; other cameras draw nothing.
  void QueueItems(DrawContext& context) override;

  void Describe(FieldVisitor& visitor) override;

 protected:
  // Listed for drawing only while active and enabled.
  void OnLiveChanged() override { SetListed(IsActiveAndEnabled()); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<Camera*> _enabled;
};

std::span<const EnumEntry> EnumEntries(Camera::Projection);

}  // namespace Platform
