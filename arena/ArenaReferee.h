#pragma once
// ArenaReferee: the arena's own rules. It spawns the player and the enemies from their templates,
// watches both sides' health and, when one side is wiped out, raises the character group result
// (the characters stop, switch their states and switch their brains off), shows "You win" or
// "You lose", and restarts the round on a key press, a click or a tap. It also keeps the round's
// figures for progress lines and summaries: shots fired, hits landed, enemies defeated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/KVDamageTakenEvent.h"
#include "core/events/KVEventListener.h"
#include "core/state/KVStateChangeEvent.h"
#include "engine/weapons/Weapon.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {
class Template;
class TextLabel;
class FieldVisitor;
}  // namespace Platform

namespace Korvane::Engine {
class Health;
}

/// One enemy of the round: which template, where.
struct ArenaSpawn {
  std::shared_ptr<Platform::Template> Template;
  Platform::Vector3 Position;
  void Describe(Platform::FieldVisitor& visitor);
};

class ArenaReferee : public Platform::Component,
                     public Korvane::Tools::KVEventListener<Korvane::Engine::KVDamageTakenEvent>,
                     public Korvane::Tools::KVEventListener<
                         Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates>> {
 public:
  enum class Result { None, Won, Lost };

  /// The most enemies a round spawns: a thousand still play in real time.
  static constexpr std::size_t MaxEnemies = 1000;

  // ---- Editor fields ------------------------------------------------------------------------
  std::shared_ptr<Platform::Template> PlayerTemplate;
  Platform::Vector3 PlayerPosition;
  std::vector<ArenaSpawn> Enemies;
  /// The big line that says who won; empty until the round ends.
  Platform::Ref<Platform::TextLabel> ResultText;
  /// The line under it that says how to play again.
  Platform::Ref<Platform::TextLabel> RestartText;
  /// Group numbers of the two sides in CharacterGroupEvent.
  std::int32_t PlayerGroup = 0;
  std::int32_t EnemyGroup = 1;
  /// Seconds of real time after the result before a key or tap restarts (so a held fire button
  /// does not skip the result).
  float RestartDelay = 1.0f;

  // ---- Operations ---------------------------------------------------------------------------
  /// Clears the round (every spawned character) and spawns a new one.
  void Restart();
  Result GetResult() const { return _result; }
  /// "won", "lost" or "none".
  const char* ResultName() const;
  /// The player's character object, or nullptr.
  Platform::SceneObject* GetPlayer() const { return _player.Get(); }
  /// The enemies still alive.
  int EnemiesLeft() const;
  /// The enemies still alive, in spawn order.
  std::vector<Platform::SceneObject*> LivingEnemies() const;
  int EnemyCount() const { return static_cast<int>(_enemies.size()); }
  int EnemiesDefeated() const { return EnemyCount() - EnemiesLeft(); }
  /// The player's hit points (0 without a player).
  int PlayerHealth() const;
  /// Uses of the player's weapons this round.
  int ShotsFired() const { return _shotsFired; }
  /// Damage reports on enemies this round.
  int Hits() const { return _hits; }
  /// Rounds ended so far.
  int RoundsPlayed() const { return _rounds; }

  void OnKVEvent(Korvane::Engine::KVDamageTakenEvent e) override;
  void OnKVEvent(Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates> e) override;

  /// Refuses a round that cannot be played: no player template or one without a Character, no enemy,
  /// more than MaxEnemies, an enemy without a template or whose template has no Health.
  void CheckLoaded(Platform::LoadProblems& problems) const override;
  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Spawn();
  void End(Result result);
  void ShowResult();
  bool IsDead(const Platform::Ref<Platform::SceneObject>& character) const;
  bool RestartRequested() const;

  Platform::Ref<Platform::SceneObject> _player;
  std::vector<Platform::Ref<Platform::SceneObject>> _enemies;
  Result _result = Result::None;
  double _endedAt = 0.0;
  int _shotsFired = 0;
  int _hits = 0;
  int _rounds = 0;
};
