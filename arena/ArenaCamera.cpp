/*
 * Slides the camera along x to keep the player in view and leaves y and z alone. OnStart keeps the
 * starting x as a fallback for when there is no player; each late frame then measures the visible
 * half width, picks a goal x from it and moves part of the way there.
 */
#include "arena/ArenaCamera.h"

#include <algorithm>
#include <cmath>

#include "arena/ArenaReferee.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiSystem.h"

namespace {
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
}  // namespace

Platform::Camera* ArenaCamera::GetCamera() const {
  return GetComponent<Platform::Camera>();
}

void ArenaCamera::OnStart() {
  _baseX = GetTransform().GetPosition().x;
}

// With a field of view of 60 degrees, a distance of 10 and a 16:9 screen this gives 10 * tan(30) *
// 16/9, about 10.3. Without a camera it answers half the arena's width, which makes OnLateFrame
// stay at the middle.
float ArenaCamera::HalfViewWidth() const {
  const Platform::Camera* camera = GetCamera();
  const auto* ui = GetSceneObject().GetEngine().GetSubsystem<Platform::UiSystem>();
  const Platform::Vector2 screen = ui != nullptr ? ui->GetScreenSize() : Platform::Vector2{16.0f, 9.0f};
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
  if (camera == nullptr) return (RightEdge - LeftEdge) * 0.5f;
  const float distance = std::fabs(GetTransform().GetPosition().z);
  return distance * std::tan(camera->fieldOfView * 0.5f * kDegreesToRadians) * aspect;
}

void ArenaCamera::OnLateFrame() {
  Platform::Vector3 position = GetTransform().GetPosition();
  const float half = HalfViewWidth();
  float goal = (LeftEdge + RightEdge) * 0.5f;
  if (RightEdge - LeftEdge > 2.0f * half) {
    const ArenaReferee* referee = GetSceneObject().GetEngine().FindFirstObjectOfType<ArenaReferee>();
    const Platform::SceneObject* player = referee != nullptr ? referee->GetPlayer() : nullptr;
    const float x = player != nullptr ? player->GetTransform().GetPosition().x : _baseX;
    // The test above keeps the lower bound below the upper one, which std::clamp needs.
    goal = std::clamp(x, LeftEdge + half, RightEdge - half);
  }
  // The cap at 1 stops a long frame from overshooting the goal; unscaled time keeps the view
  // moving while game time is slowed.
  const float t =
      FollowSpeed > 0.0f ? std::min(1.0f, FollowSpeed * Platform::Time::UnscaledFrameTime()) : 1.0f;
  position.x += (goal - position.x) * t;
  GetTransform().SetPosition(position);
}

void ArenaCamera::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("LeftEdge", LeftEdge, {.description = "world x of the arena's left edge"});
  visitor.Field("RightEdge", RightEdge, {.description = "world x of the arena's right edge"});
  visitor.Field("FollowSpeed", FollowSpeed,
                {.description = "how quickly the view catches up with the player (0: at once)",
                 .unit = "per second",
                 .min = 0});
}
