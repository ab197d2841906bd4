#pragma once
// Tween: the entry points game code uses to build and stop tweens on scene objects. They work on
// the tween system of the running engine (Engine::Current()), added on first use.

#include "platform/math/Vector3.h"
#include "platform/tween/TweenSequence.h"

namespace Platform {

class Engine;
class SceneObject;
class TweenSystem;

namespace Tween {

/// A tween of the object's world position to `position` over `seconds`.
TweenSpec Move(SceneObject& target, Vector3 position, float seconds);
/// A tween of the object's local scale to `scale` over `seconds`.
TweenSpec Scale(SceneObject& target, Vector3 scale, float seconds);
/// A new empty sequence on the running engine's tween system; it waits for Play().
TweenSequence Sequence();
/// A sequence of one tween, already playing.
TweenSequence Play(TweenSpec tween);
/// Kills every sequence with a tween on the object (completing them instead when asked);
/// returns how many.
int KillAll(SceneObject& target, bool complete = false);
/// The engine's tween system, added to it when missing.
TweenSystem& SystemOf(Engine& engine);

}  // namespace Tween
}  // namespace Platform
