#pragma once
// ArenaAutoplayer: a scripted player for headless arena runs, demos and tests. It walks towards the
// nearest living enemy in its line of fire, stops at a firing distance, turns to face it and holds
// fire; an enemy above it (a flyer) it walks under until it comes down. After a round's result it can
// press the restart key.
//
// It acts only as a player would: every move is a key held or released on the input system (the
// arrow keys to walk and turn, space to fire, R to restart), delivered at the next frame's input
// phase like a keyboard's. It reads the scene as a player reads the screen (where the characters
// stand, which way the player faces, whether the round is over) and calls no character, weapon or
// referee operation. Nothing in it is random: one seed gives one run.

#include "platform/core/Ref.h"
#include "platform/input/InputControls.h"
#include "platform/scene/Component.h"

class ArenaReferee;
namespace Platform {
class InputSystem;
class SceneObject;
}  // namespace Platform

class ArenaAutoplayer : public Platform::Component {
 public:
  /// Horizontal distance (metres) at which it stops walking and fires.
  float FireDistance = 5.0f;
  /// Walking starts again once the target is this much further than FireDistance (no dithering
  /// at the edge).
  float FireDistanceSlack = 1.5f;
  /// Largest height difference (metres) at which an enemy counts as in the line of fire (shots fly
  /// level); one higher up is walked under, never shot at.
  float LineOfFireHeight = 1.5f;
  /// Seconds waited below an enemy out of reach before jumping at it.
  float JumpAfterWaiting = 1.5f;
  /// Horizontal distance at which it stops below an enemy out of the line of fire.
  float UnderDistance = 1.0f;
  /// Whether it presses the restart key after a result.
  bool RestartAfterResult = false;
  /// Seconds of real time between its restart presses while a result shows.
  float RestartPressInterval = 0.5f;

  /// What it is doing now.
  enum class Activity { Waiting, Walking, Turning, Firing };
  Activity CurrentActivity() const { return _activity; }
  /// The enemy it goes after now, or nullptr.
  Platform::SceneObject* Target() const { return _target.Get(); }
  /// Restart presses made so far.
  int RestartPresses() const { return _restartPresses; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnDisable() override;
  void OnFrame() override;

 private:
  // The keys it may hold; each is queued only when its wanted state changes.
  enum HeldKey { Left, Right, Fire, Restart, Jump, KeyCount };
  void Want(HeldKey key, bool down);
  void ReleaseAll();
  void PickTarget(const ArenaReferee& referee, const Platform::SceneObject& player);
  void Play(const Platform::SceneObject& player);

  Platform::Ref<ArenaReferee> _referee;
  Platform::Ref<Platform::SceneObject> _target;
  double _waitingUnderSince = -1.0;
  bool _held[KeyCount] = {false, false, false, false, false};
  Activity _activity = Activity::Waiting;
  double _lastRestartPress = -1e9;
  int _restartPresses = 0;
};
