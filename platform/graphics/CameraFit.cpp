#include "platform/graphics/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Platform {

void CameraFit::OnStart() {
  FitToCurrentScreen();
}

void CameraFit::OnLateFrame() {
  FitToCurrentScreen();
}

void CameraFit::FitToCurrentScreen() {
  // The canvas holds the screen size of this frame; without one, the render subsystem's.
  Vector2 screen{720.0f, 1280.0f};
  if (const Canvas* c = canvas.Get()) {
    screen = c->GetScreenSize();
  } else if (const RenderSystem* render = GetSceneObject().GetEngine().GetSubsystem<RenderSystem>()) {
    screen = {static_cast<float>(render->Width()), static_cast<float>(render->Height())};
  }
  Fit(screen.x, screen.y);
}

void CameraFit::Fit(float screenWidth, float screenHeight) {
  Camera* camera = GetSceneObject().GetComponent<Camera>();
  if (camera == nullptr || screenWidth < 1.0f || screenHeight < 1.0f) return;
  const float unit = canvas ? canvas->GetScale() : 1.0f;  // pixels per margin unit
  // The free part of the screen, never less than a tenth of it (a tiny window still shows the field).
  const float freeWidth = std::max(screenWidth - 2.0f * marginSides * unit, screenWidth * 0.1f);
  const float freeHeight = std::max(screenHeight - (marginTop + marginBottom) * unit, screenHeight * 0.1f);
  const float aspect = screenWidth / screenHeight;
  // The visible height of the whole screen at the rectangle that makes it just fit the free part.
  const float visibleHeight =
      std::max(size.y * screenHeight / freeHeight, size.x * screenWidth / (freeWidth * aspect));

  Transform& t = GetTransform();
  const Quaternion rotation = t.GetRotation();
  const Vector3 forward = rotation * Vector3{0.0f, 0.0f, 1.0f};
  const Vector3 up = rotation * Vector3{0.0f, 1.0f, 0.0f};
  float distance;
  if (camera->IsOrthographic()) {
    camera->orthographicSize = visibleHeight * 0.5f;
    distance = std::max(Vector3::Dot(center - t.GetPosition(), forward), camera->nearClip + 1.0f);
  } else {
    const float halfTan = std::tan(std::clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    distance = visibleHeight * 0.5f / halfTan;
  }
  // The free part's centre lies this far above the screen's centre (the margins may differ).
  const float lift = (marginBottom - marginTop) * unit * 0.5f * visibleHeight / screenHeight;
  t.SetPosition(center - forward * distance - up * lift);
}

void CameraFit::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("center", center);
  visitor.Field("size", size);
  visitor.Field("canvas", canvas);
  visitor.Field("marginTop", marginTop);
  visitor.Field("marginBottom", marginBottom);
  visitor.Field("marginSides", marginSides);
}

}  // namespace Platform
