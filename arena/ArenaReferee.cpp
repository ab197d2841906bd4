#include "arena/ArenaReferee.h"

#include <algorithm>

#include "core/events/CharacterGroupEvent.h"
#include "core/events/EventRegister.h"
#include "engine/characters/Character.h"
#include "engine/health/Health.h"
#include "platform/data/LoadProblems.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"

using Korvane::Engine::CharacterGroupEvent;
using Korvane::Engine::CharacterGroupEventTypes;
using Korvane::Engine::Health;

void ArenaSpawn::Describe(Platform::FieldVisitor& visitor) {
  visitor.Field("Template", Template);
  visitor.Field("Position", Position);
}

using WeaponChange = Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates>;

void ArenaReferee::OnEnable() {
  Korvane::Tools::EventRegister::KVEventStartListening<Korvane::Engine::KVDamageTakenEvent>(this);
  Korvane::Tools::EventRegister::KVEventStartListening<WeaponChange>(this);
}

void ArenaReferee::OnDisable() {
  Korvane::Tools::EventRegister::KVEventStopListening<Korvane::Engine::KVDamageTakenEvent>(this);
  Korvane::Tools::EventRegister::KVEventStopListening<WeaponChange>(this);
}

void ArenaReferee::OnStart() {
  Spawn();
}

void ArenaReferee::Spawn() {
  Platform::Engine& engine = GetSceneObject().GetEngine();
  _result = Result::None;
  _shotsFired = 0;
  _hits = 0;
  ShowResult();
  if (PlayerTemplate) {
    _player.Reset(&engine.Instantiate(*PlayerTemplate, PlayerPosition,
                                      PlayerTemplate->GetRoot().GetTransform().GetRotation()));
  } else {
    Platform::Log::Error("[Arena] The referee has no player template: nobody to play");
  }
  _enemies.clear();
  for (const ArenaSpawn& spawn : Enemies) {
    if (!spawn.Template) continue;
    _enemies.emplace_back(&engine.Instantiate(*spawn.Template, spawn.Position,
                                              spawn.Template->GetRoot().GetTransform().GetRotation()));
  }
}

void ArenaReferee::Restart() {
  Platform::Engine& engine = GetSceneObject().GetEngine();
  if (Platform::SceneObject* p = _player.Get()) engine.Destroy(*p);
  for (auto& e : _enemies) {
    if (Platform::SceneObject* o = e.Get()) engine.Destroy(*o);
  }
  Spawn();
}

bool ArenaReferee::IsDead(const Platform::Ref<Platform::SceneObject>& character) const {
  Platform::SceneObject* o = character.Get();
  // A destroyed or deactivated character has left play: it counts as beaten.
  if (o == nullptr || o->IsDestroyed() || !o->IsActiveInHierarchy()) return true;
  Health* health = o->GetComponent<Health>();
  return health != nullptr && health->CurrentHealth <= 0;
}

int ArenaReferee::EnemiesLeft() const {
  int left = 0;
  for (const auto& e : _enemies) left += IsDead(e) ? 0 : 1;
  return left;
}

std::vector<Platform::SceneObject*> ArenaReferee::LivingEnemies() const {
  std::vector<Platform::SceneObject*> living;
  for (const auto& e : _enemies) {
    if (!IsDead(e)) living.push_back(e.Get());
  }
  return living;
}

int ArenaReferee::PlayerHealth() const {
  Platform::SceneObject* p = _player.Get();
  Health* health = p != nullptr ? p->GetComponent<Health>() : nullptr;
  return health != nullptr ? std::max(0, static_cast<int>(health->CurrentHealth)) : 0;
}

const char* ArenaReferee::ResultName() const {
  switch (_result) {
    case Result::Won:
      return "won";
    case Result::Lost:
      return "lost";
    case Result::None:
      break;
  }
  return "none";
}

void ArenaReferee::OnFrame() {
  if (_result == Result::None) {
    if (PlayerTemplate && IsDead(_player)) {
      End(Result::Lost);
    } else if (!_enemies.empty() && EnemiesLeft() == 0) {
      End(Result::Won);
    }
    return;
  }
  if (Platform::Time::UnscaledTime() - _endedAt >= RestartDelay && RestartRequested()) Restart();
}

bool ArenaReferee::RestartRequested() const {
  const Platform::InputSystem& input = Platform::InputSystem::Of(GetEngine());
  for (Platform::Key key : {Platform::Key::Space, Platform::Key::Enter, Platform::Key::R}) {
    if (input.WasKeyPressedThisFrame(key)) return true;
  }
  return input.WasPointerButtonPressedThisFrame(0);
}

void ArenaReferee::End(Result result) {
  _result = result;
  _endedAt = Platform::Time::UnscaledTime();
  ++_rounds;
  // Both sides hear their result: the winners celebrate, the losers stop; every brain goes off.
  const bool won = result == Result::Won;
  CharacterGroupEvent::Trigger(won ? CharacterGroupEventTypes::Won : CharacterGroupEventTypes::Lost,
                               PlayerGroup);
  CharacterGroupEvent::Trigger(won ? CharacterGroupEventTypes::Lost : CharacterGroupEventTypes::Won,
                               EnemyGroup);
  Platform::Log::Information(std::string("[Arena] Round over: ") + ResultName());
  ShowResult();
}

void ArenaReferee::ShowResult() {
  const bool over = _result != Result::None;
  if (Platform::TextLabel* text = ResultText.Get())
    text->SetText(!over ? "" : _result == Result::Won ? "You win" : "You lose");
  if (Platform::TextLabel* text = RestartText.Get())
    text->SetText(over ? "Press a key or tap to play again" : "");
}

void ArenaReferee::OnKVEvent(Korvane::Engine::KVDamageTakenEvent e) {
  if (_result != Result::None) return;
  for (const auto& enemy : _enemies) {
    if (enemy && e.AffectedGameObject.Get() == enemy.Get()) {
      ++_hits;
      return;
    }
  }
}

void ArenaReferee::OnKVEvent(Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates> e) {
  if (_result != Result::None || e.NewState != Korvane::Engine::Weapon::WeaponStates::WeaponUse) return;
  Platform::SceneObject* player = _player.Get();
  for (Platform::SceneObject* o = e.Target.Get(); o != nullptr && player != nullptr;
       o = o->GetTransform().GetParent() ? &o->GetTransform().GetParent()->GetSceneObject() : nullptr) {
    if (o == player) {
      ++_shotsFired;
      return;
    }
  }
}

void ArenaReferee::CheckLoaded(Platform::LoadProblems& problems) const {
  if (!PlayerTemplate) {
    problems.Error("PlayerTemplate", "missing: the round has nobody to play");
  } else if (PlayerTemplate->GetRoot().GetComponent<Korvane::Engine::Character>() == nullptr) {
    problems.Error("PlayerTemplate", "'" + PlayerTemplate->GetRoot().GetName() +
                                         "' has no Character on its root: nobody could move or fire");
  }
  if (Enemies.empty()) problems.Error("Enemies", "empty: the round could never be won");
  if (Enemies.size() > MaxEnemies)
    problems.Error("Enemies", std::to_string(Enemies.size()) + " enemies are out of range (the largest is " +
                                  std::to_string(MaxEnemies) + ")");
  for (std::size_t i = 0; i < Enemies.size() && i < MaxEnemies; ++i) {
    const std::string path = "Enemies[" + std::to_string(i) + "].Template";
    const auto& spawn = Enemies[i].Template;
    if (!spawn) {
      problems.Error(path, "missing: every enemy needs a template");
    } else if (spawn->GetRoot().GetComponent<Health>() == nullptr) {
      problems.Error(path, "'" + spawn->GetRoot().GetName() +
                               "' has no Health on its root: it could never be defeated, nor the round won");
    }
  }
}

void ArenaReferee::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("PlayerTemplate", PlayerTemplate);
  visitor.Field("PlayerPosition", PlayerPosition);
  visitor.Field("Enemies", Enemies);
  visitor.Field("ResultText", ResultText);
  visitor.Field("RestartText", RestartText);
  visitor.Field("PlayerGroup", PlayerGroup);
  visitor.Field("EnemyGroup", EnemyGroup);
  visitor.Field("RestartDelay", RestartDelay);
}
