#pragma once
// Ball: one numbered ball in the play field. The physics engine does the bouncing; the ball keeps
// its speed constant, deals damage equal to its number, shows the number and the colour that goes
// with it, and takes a short speed boost whenever the player taps.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Ref.h"
#include "platform/input/InputAction.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class TextLabel;
class FeedbackSet;
class TrailRenderer;
class PhysicsBody;
class MeshRenderer;
}  // namespace Platform
namespace Korvane::Engine {
class DamageOnTouch;
}

class Ball : public Platform::Component {
 public:
  enum class BallState : std::int32_t { Start = 0, Moving = 1, Merge = 2 };

  BallState currentState = BallState::Moving;
  /// The ball's value: damage per hit and the shown number.
  std::int32_t number = 25;
  Platform::Ref<Platform::TextLabel> NumberTextUI;
  /// Launch direction seed; every Initialize adds a random amount to its x.
  Platform::Vector3 velocity;
  /// Base speed, from the upgrade data (ResetVelocity).
  float velocityMagnitude = 0.0f;
  /// Seconds of boost per tap.
  float SpeedDuration = 1.0f;
  /// Boost factor.
  float SpeedMultiplier = 3.0f;
  Platform::Ref<Platform::FeedbackSet> SpeedUpFeedbacks;
  /// Emits only while boosted.
  Platform::Ref<Platform::TrailRenderer> TRenderer;
  /// A moving ball that has hit no block for this many seconds is turned towards the nearest block
  /// still in play, keeping its speed: bouncing between the walls it can otherwise follow a closed
  /// path around the picture for minutes. 0 or less never turns it.
  float LostSeconds = 5.0f;

  /// Launches the ball: state Moving, base speed, a random lean towards +x, damage, label, colour.
  void Initialize();
  /// Base speed := speedStartValue + SpeedUpLevel × speedValueIncrement.
  void ResetVelocity();
  /// Stops the ball and places it at the balls manager's spawn position.
  void ResetState();
  /// Sets the number, its label and its colour (the damage follows at the next Initialize).
  void SetNumber(std::int32_t value);
  /// Gives the renderer the colour of the number's colour index.
  void SetMaterial();
  /// Changes state; Start and Merge stop the ball at once.
  void SetState(BallState nextState);

  /// The speed held now, and the boost seconds left.
  float GetCurrentVelocityMagnitude() const { return _currentVelocityMagnitude; }
  float GetSpeedTimer() const { return _speedTimer; }
  /// Seconds of movement since the ball last hit a block (or was launched).
  float GetSecondsSinceBlockHit() const { return _sinceBlockHit; }
  /// Turns the ball towards the nearest block in play, clear of the axes where one is, keeping its
  /// speed; false (and nothing changes) when no block is in play.
  bool HeadForTheBlocks();
  /// Colour index of a number: the base-2 logarithm truncated (0 for numbers below 1).
  static std::int32_t ColorIndex(std::int32_t number);
  /// Whether boosted balls leave trails (the lowest graphics quality turns them off); true until set.
  static void ShowTrails(bool shown) { _trailsShown = shown; }
  /// The text a ball shows for a number: its digits, or the short form from 10,000 on.
  static std::string NumberText(std::int32_t value);

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const Platform::Collision& collision) override;
  void OnDestroy() override;

 private:
  void OnTap(const Platform::InputCallbackContext& context);

  static inline bool _trailsShown = true;
  float _currentVelocityMagnitude = 0.0f;
  float _speedTimer = 0.0f;
  float _sinceBlockHit = 0.0f;
  Platform::Ref<Platform::PhysicsBody> _rb;
  Platform::Ref<Korvane::Engine::DamageOnTouch> _damageOnTouch;
  Platform::Ref<Platform::MeshRenderer> _ballrenderer;
};

std::span<const Platform::EnumEntry> EnumEntries(Ball::BallState);
