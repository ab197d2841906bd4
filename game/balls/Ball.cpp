#include "game/balls/Ball.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/health/DamageOnTouch.h"
#include "engine/input/InputManager.h"
#include "game/Game.h"
#include "game/balls/BallsManager.h"
#include "game/balls/BlockLocator.h"
#include "game/data/GameDataManager.h"
#include "game/detail/NumberText.h"
#include "game/input/FieldPress.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/core/Random.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/math/Int32Math.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"

using Korvane::Engine::InputManager;
using Platform::Vector3;
using Platform::Int32Math::SatAdd;
using Platform::Int32Math::SatMul;

namespace {

// Below this difference of squared speeds the physics step leaves the body's velocity alone.
constexpr float SpeedTolerance = 0.1f;

// A ball moving within this angle of an axis can bounce along one line for many minutes (straight
// up and down beside a wall, say) and never reach the blocks that are left; the physics step turns
// it out to this angle, keeping its speed and the signs of its direction.
constexpr float MinimumAxisAngle = 2.0f * Platform::Mathf::Deg2Rad;

// The velocity turned away from the x and y axes, or v itself when it is clear of them.
Vector3 AwayFromTheAxes(Vector3 v) {
  const float speed = std::sqrt(v.x * v.x + v.y * v.y);
  if (speed <= 0.00001f) return v;
  const float minimum = std::sin(MinimumAxisAngle);
  const float ax = std::fabs(v.x) / speed;
  const float ay = std::fabs(v.y) / speed;
  if (ax >= minimum && ay >= minimum) return v;
  const float across = minimum * speed;
  const float along = std::cos(MinimumAxisAngle) * speed;
  if (ax < minimum) return {std::copysign(across, v.x), std::copysign(along, v.y), v.z};
  return {std::copysign(along, v.x), std::copysign(across, v.y), v.z};
}

constexpr Platform::EnumEntry BallStateEntries[] = {
    {"Start", static_cast<int>(Ball::BallState::Start)},
    {"Moving", static_cast<int>(Ball::BallState::Moving)},
    {"Merge", static_cast<int>(Ball::BallState::Merge)},
};

}  // namespace

std::span<const Platform::EnumEntry> EnumEntries(Ball::BallState) {
  return BallStateEntries;
}

std::int32_t Ball::ColorIndex(std::int32_t value) {
  const double exponent = std::log2(static_cast<double>(static_cast<float>(value)));
  const float truncated = static_cast<float>(exponent);
  // Numbers below 1 have no exponent of their own (the logarithm is negative, infinite or not a
  // number); they take the first colour rather than an undefined index.
  if (!(truncated >= 0.0f)) return 0;
  if (truncated >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(truncated);
}

void Ball::OnCreate() {
  if (_ballrenderer.IsEmpty()) _ballrenderer = GetComponentInChildren<Platform::MeshRenderer>(true);
}

void Ball::OnEnable() {
  InputManager* input = InputManager::Instance();
  if (input == nullptr || input->TapAction() == nullptr) return;
  input->TapAction()->OnActionPerformed.Add(this, &Ball::OnTap);
}

void Ball::OnDestroy() {
  BallsManager::BallDestroyed(*this);
}

void Ball::OnDisable() {
  if (InputManager::IsNull()) return;
  InputManager* input = InputManager::Instance();
  if (input->TapAction() != nullptr) input->TapAction()->OnActionPerformed.Remove(this, &Ball::OnTap);
}

void Ball::OnStart() {
  Platform::Time::SetTargetFrameRate(60);
  Initialize();
}

void Ball::ResetVelocity() {
  const UpgradesInfo* info = UpgradeManager::Instance()->UpgradesInfoSO.get();
  const UpgradesInfo defaults;
  if (info == nullptr) info = &defaults;
  const std::int32_t level = GameDataManager::Instance()->LevelData.SpeedUpLevel;
  velocityMagnitude =
      static_cast<float>(SatAdd(info->speedStartValue, SatMul(level, info->speedValueIncrement)));
}

void Ball::Initialize() {
  currentState = BallState::Moving;
  ResetVelocity();
  _rb = GetComponent<Platform::PhysicsBody>();
  // Kept in the field on purpose: each launch of the same ball leans further towards +x.
  velocity.x += Platform::Random::Range(1.0f, 7.0f);
  const Vector3 direction = velocity.Normalized();
  if (_rb) _rb->SetVelocity(direction * velocityMagnitude);
  _currentVelocityMagnitude = velocityMagnitude;
  _sinceBlockHit = 0.0f;
  _damageOnTouch = GetComponent<Korvane::Engine::DamageOnTouch>();
  if (_damageOnTouch) _damageOnTouch->DamageCaused = number;
  if (NumberTextUI) NumberTextUI->SetText(NumberText(number));
  SetMaterial();
}

std::string Ball::NumberText(std::int32_t value) {
  // Up to four digits fit a ball; larger numbers read short (16384 is "16.3K").
  return value < 10000 ? std::to_string(value) : GameDetail::ShortNumber(value);
}

void Ball::SetMaterial() {
  const std::int32_t index = ColorIndex(number);
  Platform::Log::Information(std::to_string(index));
  if (_ballrenderer.IsEmpty()) {
    Platform::Log::Information("> ball renderer is null");
    return;
  }
  if (auto material = UpgradeManager::Instance()->GetBallMaterial(index))
    _ballrenderer->SetMaterial(material);
}

void Ball::SetNumber(std::int32_t value) {
  number = value;
  if (NumberTextUI) NumberTextUI->SetText(NumberText(number));
  SetMaterial();
}

void Ball::SetState(BallState nextState) {
  currentState = nextState;
  if ((nextState == BallState::Start || nextState == BallState::Merge) && _rb)
    _rb->SetVelocity(Vector3::Zero());
}

void Ball::ResetState() {
  SetState(BallState::Start);
  GetTransform().SetPosition(BallsManager::Instance()->InstantiatePosition);
}

void Ball::OnTap(const Platform::InputCallbackContext&) {
  // A press on a button or panel belongs to it: buying twelve balls must not bury the field in trails.
  if (!FieldPress::IsOnField(GetEngine())) return;
  if (SpeedUpFeedbacks) SpeedUpFeedbacks->Play();
  _speedTimer = SpeedDuration;
}

void Ball::OnFrame() {
  if (_speedTimer > 0.0f) {
    _currentVelocityMagnitude = velocityMagnitude * SpeedMultiplier + 5.0f;
    _speedTimer = std::max(_speedTimer - Platform::Time::FrameTime(), 0.0f);
    if (TRenderer) TRenderer->emitting = _trailsShown;
  }
  if (_speedTimer == 0.0f) {
    // The base speed is re-read every frame once the boost is over, so a bought speed upgrade
    // reaches a moving ball on the next frame.
    _currentVelocityMagnitude = velocityMagnitude;
    if (TRenderer) TRenderer->emitting = false;
  }
}

void Ball::OnContactBegin(const Platform::Collision& collision) {
  if (collision.GetSceneObject().GetLayer() == Game::BlocksLayer) _sinceBlockHit = 0.0f;
}

bool Ball::HeadForTheBlocks() {
  const BlockLocator* locator = BlockLocator::Current();
  if (!_rb || locator == nullptr) return false;
  // The nearest block is reached first (the field is convex: no wall stands between); one clear of
  // the axes keeps the physics step from turning the ball off the line to it.
  struct Search {
    Vector3 from;
    float clear;
    Vector3 best, bestClear;
    float bestDistance = -1.0f, bestClearDistance = -1.0f;
  } search{GetTransform().GetPosition(), std::sin(MinimumAxisAngle), {}, {}};
  locator->VisitLiveBlocks(
      [](void* context, Vector3 position) {
        Search& s = *static_cast<Search*>(context);
        Vector3 to = position - s.from;
        to.z = 0.0f;
        const float distance = to.Length();
        if (distance <= 0.00001f) return;
        if (s.bestDistance < 0.0f || distance < s.bestDistance) {
          s.best = to;
          s.bestDistance = distance;
        }
        const bool clearOfAxes =
            std::fabs(to.x) / distance >= s.clear && std::fabs(to.y) / distance >= s.clear;
        if (clearOfAxes && (s.bestClearDistance < 0.0f || distance < s.bestClearDistance)) {
          s.bestClear = to;
          s.bestClearDistance = distance;
        }
      },
      &search);
  if (search.bestDistance < 0.0f) return false;
  const Vector3 to = search.bestClearDistance >= 0.0f ? search.bestClear : search.best;
  const float speed = std::max(_rb->GetVelocity().Length(), _currentVelocityMagnitude);
  _rb->SetVelocity(to.Normalized() * speed);
  _sinceBlockHit = 0.0f;
  return true;
}

void Ball::OnPhysicsStep() {
  if (currentState != BallState::Moving || !_rb) return;
  _sinceBlockHit += Platform::Time::FrameTime();
  // Lost: no block hit for a while. Turned once towards the blocks; if no block is in play yet (the
  // next picture is being built) it is asked again after as long.
  if (LostSeconds > 0.0f && _sinceBlockHit >= LostSeconds && !HeadForTheBlocks()) _sinceBlockHit = 0.0f;
  const Vector3 v = _rb->GetVelocity();
  const float c = _currentVelocityMagnitude;
  Vector3 held = v;
  bool changed = false;
  if (std::fabs(v.SqrLength() - c * c) > SpeedTolerance) {
    held = v.Normalized() * c;
    changed = true;
  }
  const Vector3 turned = AwayFromTheAxes(held);
  changed = changed || turned.x != held.x || turned.y != held.y;
  if (changed) _rb->SetVelocity(turned);
}

void Ball::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("currentState", currentState);
  visitor.Field("number", number);
  visitor.Field("NumberTextUI", NumberTextUI);
  visitor.Field("velocity", velocity);
  visitor.Field("velocityMagnitude", velocityMagnitude);
  visitor.Field("SpeedDuration", SpeedDuration);
  visitor.Field("SpeedMultiplier", SpeedMultiplier);
  visitor.Field("SpeedUpFeedbacks", SpeedUpFeedbacks);
  visitor.Field("TRenderer", TRenderer);
  visitor.Field("LostSeconds", LostSeconds);
  visitor.Field("_ballrenderer", _ballrenderer);
}
