#include "platform/tween/Tween.h"

#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace Platform::Tween {

TweenSpec Move(SceneObject& target, Vector3 position, float seconds) {
  TweenSpec tween;
  tween.target = &target;
  tween.property = TweenSpec::Property::Position;
  tween.end = position;
  tween.duration = seconds;
  return tween;
}

TweenSpec Scale(SceneObject& target, Vector3 scale, float seconds) {
  TweenSpec tween;
  tween.target = &target;
  tween.property = TweenSpec::Property::LocalScale;
  tween.end = scale;
  tween.duration = seconds;
  return tween;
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
  sequence.Append(std::move(tween)).Play();
  return sequence;
}

int KillAll(SceneObject& target, bool complete) {
  TweenSystem* system = target.GetEngine().GetSubsystem<TweenSystem>();
  return system != nullptr ? system->KillAll(target, complete) : 0;
}

}  // namespace Platform::Tween
