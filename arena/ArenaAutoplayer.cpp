#include "arena/ArenaAutoplayer.h"

#include <cmath>
#include <limits>

#include "arena/ArenaReferee.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace {

constexpr Platform::Key KeyOf[] = {Platform::Key::LeftArrow, Platform::Key::RightArrow, Platform::Key::Space,
                                   Platform::Key::R, Platform::Key::UpArrow};

}  // namespace

void ArenaAutoplayer::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("FireDistance", FireDistance);
  visitor.Field("FireDistanceSlack", FireDistanceSlack);
  visitor.Field("LineOfFireHeight", LineOfFireHeight);
  visitor.Field("UnderDistance", UnderDistance);
  visitor.Field("RestartAfterResult", RestartAfterResult);
  visitor.Field("RestartPressInterval", RestartPressInterval);
  visitor.Field("JumpAfterWaiting", JumpAfterWaiting);
}

void ArenaAutoplayer::OnDisable() {
  // A key left down would walk or fire on its own after the player left.
  ReleaseAll();
}

void ArenaAutoplayer::Want(HeldKey key, bool down) {
  if (_held[key] == down) return;
  Platform::InputSystem::Of(GetEngine()).QueueKey(KeyOf[key], down);
  _held[key] = down;
}

void ArenaAutoplayer::ReleaseAll() {
  for (int key = 0; key < KeyCount; ++key) Want(static_cast<HeldKey>(key), false);
}

void ArenaAutoplayer::OnFrame() {
  ArenaReferee* referee = _referee.Get();
  if (referee == nullptr) {
    referee = GetSceneObject().GetEngine().FindFirstObjectOfType<ArenaReferee>();
    _referee.Reset(referee);
  }
  _activity = Activity::Waiting;
  // The restart and jump keys are tapped: down one frame, up the next.
  Want(Restart, false);
  Want(Jump, false);
  if (referee == nullptr) {
    ReleaseAll();
    return;
  }
  if (referee->GetResult() != ArenaReferee::Result::None) {
    Want(Left, false);
    Want(Right, false);
    Want(Fire, false);
    const double now = Platform::Time::UnscaledTime();
    if (RestartAfterResult && now - _lastRestartPress >= RestartPressInterval) {
      Want(Restart, true);
      _lastRestartPress = now;
      ++_restartPresses;
    }
    return;
  }
  const Platform::SceneObject* player = referee->GetPlayer();
  if (player == nullptr || referee->PlayerHealth() <= 0) {
    ReleaseAll();
    return;
  }
  PickTarget(*referee, *player);
  Play(*player);
}

void ArenaAutoplayer::PickTarget(const ArenaReferee& referee, const Platform::SceneObject& player) {
  const Platform::Vector3 from = player.GetTransform().GetPosition();
  // Shots fly level: an enemy in the line of fire comes first, the nearest along the floor; one
  // above (a flyer out of reach) only when no other is left, walked under until it comes down.
  Platform::SceneObject* best = nullptr;
  bool bestInLine = false;
  float bestDistance = std::numeric_limits<float>::max();
  // Spawn order breaks ties, so the choice never depends on anything but the scene.
  for (Platform::SceneObject* enemy : referee.LivingEnemies()) {
    const Platform::Vector3 at = enemy->GetTransform().GetPosition();
    const bool inLine = std::fabs(at.y - from.y) <= LineOfFireHeight;
    const float d = inLine ? std::fabs(at.x - from.x) : (at - from).Length();
    if ((inLine && !bestInLine) || (inLine == bestInLine && d < bestDistance)) {
      best = enemy;
      bestInLine = inLine;
      bestDistance = d;
    }
  }
  _target.Reset(best);
}

void ArenaAutoplayer::Play(const Platform::SceneObject& player) {
  const Platform::SceneObject* target = _target.Get();
  if (target == nullptr) {
    ReleaseAll();
    return;
  }
  const Platform::Vector3 to = target->GetTransform().GetPosition() - player.GetTransform().GetPosition();
  const float dx = to.x;
  const float distance = std::fabs(dx);
  const bool inLine = std::fabs(to.y) <= LineOfFireHeight;
  const bool wasWalking = _held[Left] || _held[Right];
  const float stopAt = wasWalking ? FireDistance : FireDistance + FireDistanceSlack;
  const HeldKey towards = dx < 0.0f ? Left : Right;
  const HeldKey away = towards == Left ? Right : Left;
  const float facing = player.GetTransform().Forward().x;
  const bool faces = (dx < 0.0f) == (facing < 0.0f) && std::fabs(facing) > 0.1f;

  if (!inLine) {
    // Out of the line of fire: stand below it, so that it sees the player and comes down; one
    // that stays up is jumped at, firing once the jump brings it into line.
    _activity = distance > UnderDistance ? Activity::Walking : Activity::Waiting;
    Want(Fire, false);
    Want(away, false);
    Want(towards, distance > UnderDistance);
    if (distance <= UnderDistance && to.y > 0.0f) {
      if (_waitingUnderSince < 0.0) _waitingUnderSince = Platform::Time::GameTime();
      if (Platform::Time::GameTime() - _waitingUnderSince > JumpAfterWaiting) {
        Want(Jump, true);
        _waitingUnderSince = -1.0;
      }
    }
  } else if (distance > stopAt) {
    _waitingUnderSince = -1.0;
    // Far: walk up to it, not firing (a character that attacks stands still).
    _activity = Activity::Walking;
    Want(Fire, false);
    Want(away, false);
    Want(towards, true);
  } else if (!faces) {
    // Close but facing away: a step towards it turns the player round.
    _activity = Activity::Turning;
    Want(Fire, false);
    Want(away, false);
    Want(towards, true);
  } else {
    _activity = Activity::Firing;
    Want(Left, false);
    Want(Right, false);
    Want(Fire, true);
  }
}
