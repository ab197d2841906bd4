#pragma once
// ArenaReferee: the arena's own rules. A round is a run of waves: the referee spawns the player and
// the first wave of enemies from their templates (Waves, from the scene file), places the health
// packs (Pickups) on the platforms, and when a wave is wiped out spawns the next one after
// WaveDelay seconds. Clearing the last wave wins the round; the player's death loses it. Either way
// it raises the character group result (the characters stop, switch their states and switch their
// brains off), takes every projectile still in flight back to its pool and makes everyone
// invulnerable, so nothing hurts anyone once the round is over, and shows "You win" or "You lose".
// Any key, controller button, click or tap then starts a new round.
//
// Score: each enemy defeated is worth its spawn's Points, each wave cleared WaveBonus. The best
// score is kept in the game's own file "ZentrovanArenaScores" beside the save records.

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

/// One character or prop of a wave: which template, where, and what defeating it scores.
struct ArenaSpawn {
  std::shared_ptr<Platform::Template> Template;
  Platform::Vector3 Position;
  std::int32_t Points = 100;
  void Describe(Platform::FieldVisitor& visitor);
};

/// The enemies that come together.
struct ArenaWave {
  std::vector<ArenaSpawn> Enemies;
  void Describe(Platform::FieldVisitor& visitor);
};

class ArenaReferee : public Platform::Component,
                     public Korvane::Tools::KVEventListener<Korvane::Engine::KVDamageTakenEvent>,
                     public Korvane::Tools::KVEventListener<
                         Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates>> {
 public:
  enum class Result { None, Won, Lost };

  /// The game's own file of best scores, beside the save records.
  static constexpr const char* ScoresFileName = "ZentrovanArenaScores";
  /// The most enemies a round spawns: a thousand still play in real time.
  static constexpr std::size_t MaxEnemies = 1000;

  // ---- Editor fields ------------------------------------------------------------------------
  std::shared_ptr<Platform::Template> PlayerTemplate;
  Platform::Vector3 PlayerPosition;
  /// The round's waves, in order; each grows on the one before.
  std::vector<ArenaWave> Waves;
  /// Health packs placed at the start of every wave (where one is not still waiting).
  std::vector<ArenaSpawn> Pickups;
  /// The big line that says who won; empty until the round ends.
  Platform::Ref<Platform::TextLabel> ResultText;
  /// The line under it that says how to play again.
  Platform::Ref<Platform::TextLabel> RestartText;
  /// "Wave 2 of 3" while a wave comes in.
  Platform::Ref<Platform::TextLabel> WaveText;
  /// The score and the best score.
  Platform::Ref<Platform::TextLabel> ScoreText;
  /// Group numbers of the two sides in CharacterGroupEvent.
  std::int32_t PlayerGroup = 0;
  std::int32_t EnemyGroup = 1;
  /// Seconds of real time after the result before a key or tap restarts (so a held fire button
  /// does not skip the result).
  float RestartDelay = 1.0f;
  /// Seconds of game time between a wave cleared and the next.
  float WaveDelay = 2.0f;
  /// Points for each wave cleared.
  std::int32_t WaveBonus = 250;
  /// Each enemy's spawn moves along x by up to this much, at random (seeded): no two rounds alike.
  float SpawnJitter = 1.0f;

  // ---- Operations ---------------------------------------------------------------------------
  /// Clears the round (every spawned character and pack) and starts a new one at wave 1.
  void Restart();
  Result GetResult() const { return _result; }
  /// "won", "lost" or "none".
  const char* ResultName() const;
  /// The player's character object, or nullptr.
  Platform::SceneObject* GetPlayer() const { return _player.Get(); }
  /// The enemies of the current wave still alive.
  int EnemiesLeft() const;
  /// The enemies still alive, in spawn order.
  std::vector<Platform::SceneObject*> LivingEnemies() const;
  /// Enemies spawned this round so far (every wave reached).
  int EnemyCount() const { return _spawned; }
  /// Enemies defeated this round.
  int EnemiesDefeated() const { return _defeated; }
  /// The wave in play (1 for the first), and how many the round has.
  int Wave() const { return _wave + 1; }
  int WaveCount() const { return static_cast<int>(Waves.size()); }
  /// This round's score, and the best one kept.
  int Score() const { return _score; }
  int BestScore() const { return _best; }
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

  /// Refuses a round that cannot be played: no player template or one without a Character, no wave,
  /// an empty wave, more than MaxEnemies in all, an enemy without a template or whose template has no
  /// Health.
  void CheckLoaded(Platform::LoadProblems& problems) const override;
  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  struct Enemy {
    Platform::Ref<Platform::SceneObject> object;
    std::int32_t points = 0;
    bool counted = false;
  };
  void Spawn();
  void StartWave(int wave);
  void PlacePickups();
  void CountDefeats();
  void End(Result result);
  void StopAllHarm();
  void ShowTexts();
  bool IsDead(const Platform::Ref<Platform::SceneObject>& character) const;
  bool RestartRequested();
  void LoadBest();
  void SaveBest();

  Platform::Ref<Platform::SceneObject> _player;
  std::vector<Enemy> _enemies;
  std::vector<Platform::Ref<Platform::SceneObject>> _pickups;
  Result _result = Result::None;
  double _endedAt = 0.0;
  double _nextWaveAt = -1.0;
  double _waveShownUntil = 0.0;
  int _wave = 0;
  int _spawned = 0;
  int _defeated = 0;
  int _score = 0;
  int _best = 0;
  int _shotsFired = 0;
  int _hits = 0;
  int _rounds = 0;
  std::uint32_t _buttonsHeld = 0;
};
