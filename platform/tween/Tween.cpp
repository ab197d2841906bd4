/*
 * Builds tween descriptions for scene objects and puts them on sequences of the running engine's
 * tween system. Play goes through Sequence, which goes through SystemOf, so asking for a sequence
 * is enough to add a missing system. KillAll instead starts from the target's own engine.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace Platform::Tween {

namespace {
TweenSpec Make(SceneObject& target, TweenSpec::Property property, Vector3 end, float seconds) {
  TweenSpec tween;
  tween.target = &target;
  tween.property = property;
  tween.end = end;
  tween.duration = seconds;
  return tween;
}
}  // namespace

TweenSpec Move(SceneObject& target, Vector3 position, float seconds) {
  return Make(target, TweenSpec::Property::Position, position, seconds);
}

TweenSpec Scale(SceneObject& target, Vector3 scale, float seconds) {
  return Make(target, TweenSpec::Property::LocalScale, scale, seconds);
}

TweenSystem& SystemOf(Engine& engine) {
  if (TweenSystem* system = engine.GetSubsystem<TweenSystem>()) return *system;
  return engine.AddSubsystem(std::make_unique<TweenSystem>());
}

TweenSequence Sequence() {
  Engine* engine = Engine::Current();
  // Without an engine there is no frame to advance the sequence: it completes when played.
  if (engine == nullptr) return TweenSystem::Detached();
  return SystemOf(*engine).CreateSequence();
}

TweenSequence Play(TweenSpec tween) {
  TweenSequence sequence = Sequence();
  // The tween is appended before the start, because Append is ignored once the sequence has left
  // the Created state.
  sequence.Append(std::move(tween)).Play();
  return sequence;
}

int KillAll(SceneObject& target, bool complete) {
  // Looks the system up without adding one: where there is none, there is nothing to stop and the
  // count is 0.
  TweenSystem* system = target.GetEngine().GetSubsystem<TweenSystem>();
  return system != nullptr ? system->KillAll(target, complete) : 0;
}

}  // namespace Platform::Tween
