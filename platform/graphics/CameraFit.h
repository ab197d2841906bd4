#pragma once
// CameraFit: keeps a rectangle of the world (a play field) in view, as large as the screen allows,
// inside the part of the screen that a user interface leaves free. Every frame, before drawing, it
// moves the camera on its object along the view axis (perspective) or sets its size (orthographic)
// and shifts it so the rectangle sits centred in the free part, whatever the window's shape.

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class Camera;
class Canvas;

class CameraFit : public Component {
 public:
  /// Centre of the rectangle to keep in view, world units (its nearest face for a box).
  Vector3 center{0.0f, 0.0f, 0.0f};
  /// Width and height of the rectangle, world units, across the camera's right and up axes.
  Vector2 size{10.0f, 10.0f};
  /// The canvas whose units the margins are in (its scale follows the window); empty: pixels.
  Ref<Canvas> canvas;
  /// Screen bands kept free of the rectangle: above it, below it, and left and right of it.
  float marginTop = 0.0f;
  float marginBottom = 0.0f;
  float marginSides = 0.0f;

  /// Places the camera for a screen of this many pixels (done every frame with the frame's size).
  void Fit(float screenWidth, float screenHeight);

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void FitToCurrentScreen();
};

}  // namespace Platform
