/*
 * Runs a round from spawn to result and on to the next round. Spawn resets the counters and starts
 * wave 0; OnFrame then counts defeats, decides between loss, wave cleared and win, and starts the
 * next wave after a pause. End fixes the result and stops all harm, after which OnFrame only waits
 * for a restart. _result is the switch between these two phases, and a negative _nextWaveAt means
 * that no wave is due. Damage and weapon events arrive beside this path and feed only the hit and
 * shot counts.
 */
#include "arena/ArenaReferee.h"

#include <algorithm>
#include <string>

#include "core/events/CharacterGroupEvent.h"
#include "core/events/EventRegister.h"
#include "engine/characters/Character.h"
#include "engine/health/Health.h"
#include "engine/weapons/Projectile.h"
#include "platform/core/Random.h"
#include "platform/data/LoadProblems.h"
#include "platform/input/InputControls.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "play/GameOwnFile.h"

using Korvane::Engine::CharacterGroupEvent;
using Korvane::Engine::CharacterGroupEventTypes;
using Korvane::Engine::Health;

void ArenaSpawn::Describe(Platform::FieldVisitor& visitor) {
  visitor.Field("Template", Template);
  visitor.Field("Position", Position);
  visitor.Field("Points", Points, {.description = "score for defeating it", .min = 0});
}

void ArenaWave::Describe(Platform::FieldVisitor& visitor) {
  visitor.Field("Enemies", Enemies);
}

using WeaponChange = Korvane::Tools::KVStateChangeEvent<Korvane::Engine::Weapon::WeaponStates>;

// Each listener added here has its match in OnDisable; a new event type must be added to both, or
// a disabled referee would go on counting.
void ArenaReferee::OnEnable() {
  Korvane::Tools::EventRegister::KVEventStartListening<Korvane::Engine::KVDamageTakenEvent>(this);
  Korvane::Tools::EventRegister::KVEventStartListening<WeaponChange>(this);
}

void ArenaReferee::OnDisable() {
  Korvane::Tools::EventRegister::KVEventStopListening<Korvane::Engine::KVDamageTakenEvent>(this);
  Korvane::Tools::EventRegister::KVEventStopListening<WeaponChange>(this);
}

// The best score is loaded first because Spawn ends in ShowTexts, which prints it.
void ArenaReferee::OnStart() {
  LoadBest();
  Spawn();
}

// Resets what belongs to one round; _best and _rounds carry on. It forgets the old enemies without
// destroying them, so Restart has to clear the field before calling it.
void ArenaReferee::Spawn() {
  Platform::Engine& engine = GetEngine();
  _result = Result::None;
  _shotsFired = 0;
  _hits = 0;
  _score = 0;
  _spawned = 0;
  _defeated = 0;
  _enemies.clear();
  // Without a template the round still starts: OnFrame tests PlayerTemplate before it looks for a
  // dead player, so this is not an instant loss.
  if (PlayerTemplate) {
    _player.Reset(&engine.Instantiate(*PlayerTemplate, PlayerPosition,
                                      PlayerTemplate->GetRoot().GetTransform().GetRotation()));
  } else {
    Platform::Log::Error("[Arena] The referee has no player template: nobody to play");
  }
  StartWave(0);
}

// `wave` counts from 0. An index outside the list still clears the old enemies and places packs,
// but spawns nobody.
void ArenaReferee::StartWave(int wave) {
  Platform::Engine& engine = GetEngine();
  _wave = wave;
  _nextWaveAt = -1.0;
  // The wave's banner stays for two seconds of game time; OnFrame takes it down.
  _waveShownUntil = Platform::Time::GameTime() + 2.0;
  // The beaten wave's bodies leave with it.
  for (Enemy& e : _enemies) {
    if (Platform::SceneObject* o = e.object.Get()) engine.Destroy(*o);
  }
  _enemies.clear();
  if (wave >= 0 && wave < WaveCount()) {
    for (const ArenaSpawn& spawn : Waves[static_cast<std::size_t>(wave)].Enemies) {
      // A spawn without a template is left out and not counted in _spawned; CheckLoaded reports it
      // at load.
      if (!spawn.Template) continue;
      Platform::Vector3 at = spawn.Position;
      // With a jitter of 0.5 an enemy set at x = 8 appears between 7.5 and 8.5. At 0 no random
      // number is drawn, so the generator's sequence stays as it was.
      if (SpawnJitter > 0.0f) at.x += Platform::Random::Range(-SpawnJitter, SpawnJitter);
      _enemies.push_back({Platform::Ref<Platform::SceneObject>(&engine.Instantiate(
                              *spawn.Template, at, spawn.Template->GetRoot().GetTransform().GetRotation())),
                          spawn.Points, false});
      ++_spawned;
    }
  }
  PlacePickups();
  ShowTexts();
}

// _pickups runs parallel to Pickups: entry i holds the pack made from placement i. At each wave a
// pack still lying there is kept, and one that was taken or is gone is made anew, so packs never
// pile up on one spot.
void ArenaReferee::PlacePickups() {
  Platform::Engine& engine = GetEngine();
  _pickups.resize(Pickups.size());
  for (std::size_t i = 0; i < Pickups.size(); ++i) {
    Platform::SceneObject* pack = _pickups[i].Get();
    if (pack != nullptr && pack->IsActiveSelf()) continue;  // still waiting to be taken
    // A taken pack is only inactive; it is destroyed here, before its entry is pointed at the new
    // one and the old object would be lost from the list.
    if (pack != nullptr) engine.Destroy(*pack);
    if (!Pickups[i].Template) continue;
    _pickups[i].Reset(&engine.Instantiate(*Pickups[i].Template, Pickups[i].Position,
                                          Pickups[i].Template->GetRoot().GetTransform().GetRotation()));
  }
}

// Clears the field, then spawns. The packs go too, even those not taken, so that a new round
// starts with a fresh set and not with leftovers from the last.
void ArenaReferee::Restart() {
  Platform::Engine& engine = GetEngine();
  if (Platform::SceneObject* p = _player.Get()) engine.Destroy(*p);
  for (Enemy& e : _enemies) {
    if (Platform::SceneObject* o = e.object.Get()) engine.Destroy(*o);
  }
  _enemies.clear();
  for (auto& pack : _pickups) {
    if (Platform::SceneObject* o = pack.Get()) engine.Destroy(*o);
  }
  _pickups.clear();
  StopAllHarm();  // bullets of the last round go back to their pools
  Spawn();
}

bool ArenaReferee::IsDead(const Platform::Ref<Platform::SceneObject>& character) const {
  Platform::SceneObject* o = character.Get();
  // A destroyed or deactivated character has left play: it counts as beaten.
  if (o == nullptr || o->IsDestroyed() || !o->IsActiveInHierarchy()) return true;
  Health* health = o->GetComponent<Health>();
  // A character without a Health counts as alive for as long as it is in play.
  return health != nullptr && health->CurrentHealth <= 0;
}

int ArenaReferee::EnemiesLeft() const {
  int left = 0;
  for (const Enemy& e : _enemies) left += IsDead(e.object) ? 0 : 1;
  return left;
}

// Keeps the spawn order, which the autoplayer relies on to break ties. The pointers are for use at
// once: a later frame may destroy the objects.
std::vector<Platform::SceneObject*> ArenaReferee::LivingEnemies() const {
  std::vector<Platform::SceneObject*> living;
  for (const Enemy& e : _enemies) {
    if (!IsDead(e.object)) living.push_back(e.object.Get());
  }
  return living;
}

// Health below zero reads as 0, and so does a missing player or one without a Health, so callers
// can take 0 as "not playing".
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

// The counted flag makes each enemy score once, although its body stays in the list until the next
// wave. Two enemies worth 100 that fall in the same frame add 200 and refresh the texts once.
void ArenaReferee::CountDefeats() {
  bool changed = false;
  for (Enemy& e : _enemies) {
    if (e.counted || !IsDead(e.object)) continue;
    e.counted = true;
    ++_defeated;
    _score += e.points;
    changed = true;
  }
  if (changed) ShowTexts();
}

void ArenaReferee::OnFrame() {
  // Asked in every frame, also during the fight, because the call updates _buttonsHeld. Asked only
  // after the result, it would take a button held since the fight for a new press.
  const bool restart = RestartRequested();
  if (_result == Result::None) {
    CountDefeats();
    // Loss is tested before victory: if the player and the last enemy fall in the same frame, the
    // round is lost. The points for that enemy still count, as CountDefeats has already run, but
    // the wave bonus does not.
    if (PlayerTemplate && IsDead(_player)) {
      End(Result::Lost);
    } else if (!_enemies.empty() && EnemiesLeft() == 0 && _nextWaveAt < 0.0) {
      // Paid once per wave: afterwards either _nextWaveAt is set or the round is over, and both
      // close this branch.
      _score += WaveBonus;
      // _wave counts from 0, so with three waves the round is won when _wave is 2.
      if (_wave + 1 >= WaveCount()) {
        End(Result::Won);
      } else {
        // The player can still die during this pause; the loss test above runs first and End then
        // cancels the wave.
        _nextWaveAt = Platform::Time::GameTime() + WaveDelay;
        ShowTexts();
      }
    } else if (_nextWaveAt >= 0.0 && Platform::Time::GameTime() >= _nextWaveAt) {
      StartWave(_wave + 1);
    }
    if (_waveShownUntil > 0.0 && Platform::Time::GameTime() >= _waveShownUntil) {
      // Zero marks the banner as done, so the texts are refreshed once and not in every later
      // frame.
      _waveShownUntil = 0.0;
      ShowTexts();
    }
    return;
  }
  // Real time is used, so slowed game time does not lengthen the wait. A press during the delay is
  // dropped, not remembered: with a delay of 1 second, a key hit at 0.6 does nothing and must be
  // hit again.
  if (Platform::Time::UnscaledTime() - _endedAt >= RestartDelay && restart) Restart();
}

// True when a key, a pointer button or a controller button went down this frame. Call it once per
// frame: it replaces the stored button state, so a second call would miss a controller press.
bool ArenaReferee::RestartRequested() {
  const Platform::InputSystem& input = Platform::InputSystem::Of(GetEngine());
  bool pressed = false;
  for (int key = 0; key < static_cast<int>(Platform::Key::Count); ++key) {
    // The function keys are the program's own (F3 frame times, F12 a screenshot of the result).
    if (key >= static_cast<int>(Platform::Key::F1) && key <= static_cast<int>(Platform::Key::F12)) continue;
    pressed = pressed || input.WasKeyPressedThisFrame(static_cast<Platform::Key>(key));
  }
  for (int button = 0; button < Platform::InputSystem::PointerButtonCount; ++button) {
    pressed = pressed || input.WasPointerButtonPressedThisFrame(button);
  }
  // Controller buttons (and the on-screen buttons that write them): a press, not a hold, so the
  // fire button still held from the fight does not start the next round.
  std::uint32_t held = 0;
  // The limit of 32 keeps the shift inside the 32-bit mask.
  for (int b = 0; b < static_cast<int>(Platform::GamepadButton::Count) && b < 32; ++b) {
    const int control =
        Platform::InputControls::GamepadButtonControl(static_cast<Platform::GamepadButton>(b));
    if (control >= 0 && input.ReadControl(Platform::ControlPath{control}).x >= 0.5f) held |= 1u << b;
  }
  // Only bits set now and clear last time count. Held before 0001 and now 0101 leaves 0100, a new
  // press; 0001 both times leaves 0.
  pressed = pressed || (held & ~_buttonsHeld) != 0;
  _buttonsHeld = held;
  return pressed;
}

// The order matters: _result is set first because StopAllHarm, ResultName and ShowTexts read it,
// and the best score is updated before the texts are shown.
void ArenaReferee::End(Result result) {
  _result = result;
  _endedAt = Platform::Time::UnscaledTime();
  // A player may die while the next wave is pending; it must not stay due.
  _nextWaveAt = -1.0;
  ++_rounds;
  // Both sides hear their result: the winners celebrate, the losers stop; every brain goes off.
  const bool won = result == Result::Won;
  CharacterGroupEvent::Trigger(won ? CharacterGroupEventTypes::Won : CharacterGroupEventTypes::Lost,
                               PlayerGroup);
  CharacterGroupEvent::Trigger(won ? CharacterGroupEventTypes::Lost : CharacterGroupEventTypes::Won,
                               EnemyGroup);
  StopAllHarm();
  // An equal score is no new best, so the file is written only when the number changes.
  if (_score > _best) {
    _best = _score;
    SaveBest();
  }
  Platform::Log::Information(std::string("[Arena] Round over: ") + ResultName() + ", wave " +
                             std::to_string(Wave()) + ", score " + std::to_string(_score));
  ShowTexts();
}

// Called by End and by Restart. The shots are removed in any case; the characters are shielded
// only while a result stands.
void ArenaReferee::StopAllHarm() {
  // Shots still in flight (a dead turret's last salvo) go back to their pools, and every
  // character stops taking damage: the round is over for everyone.
  std::vector<Korvane::Engine::Projectile*> projectiles;
  GetEngine().FindObjectsOfType(projectiles);
  for (Korvane::Engine::Projectile* p : projectiles) p->Destroy();
  if (_result == Result::None) return;
  // Nothing here takes the shield off again. That works because Restart destroys these characters
  // and Spawn makes new ones from the templates.
  auto shield = [](Platform::SceneObject* o) {
    if (Health* health = o != nullptr ? o->GetComponent<Health>() : nullptr) health->Invulnerable = true;
  };
  shield(_player.Get());
  for (Enemy& e : _enemies) shield(e.object.Get());
}

// Builds every label from the current state, so it can be called after any change and in any
// order. Each label is optional: one that is not set is skipped.
void ArenaReferee::ShowTexts() {
  const bool over = _result != Result::None;
  if (Platform::TextLabel* text = ResultText.Get())
    text->SetText(!over ? "" : _result == Result::Won ? "You win" : "You lose");
  if (Platform::TextLabel* text = RestartText.Get())
    text->SetText(over ? "Press any key or button, or tap, to play again" : "");
  if (Platform::TextLabel* text = WaveText.Get()) {
    std::string line;
    // The "cleared" line comes before the banner, so a wave beaten within its first two seconds
    // shows as cleared. With neither in force the label is emptied.
    if (!over && _nextWaveAt >= 0.0) {
      line = "Wave " + std::to_string(Wave()) + " cleared";
    } else if (!over && _waveShownUntil > 0.0) {
      line = "Wave " + std::to_string(Wave()) + " of " + std::to_string(WaveCount());
    }
    text->SetText(line);
  }
  // The larger of the two is shown as best, so it climbs along with a record score before End has
  // stored it.
  if (Platform::TextLabel* text = ScoreText.Get())
    text->SetText("Score " + std::to_string(_score) + "   Best " + std::to_string(std::max(_best, _score)) +
                  "   Wave " + std::to_string(Wave()) + "/" + std::to_string(WaveCount()));
}

// A missing file or key, a value that is no integer, or one of zero or less leaves the best at 0.
void ArenaReferee::LoadBest() {
  _best = 0;
  const std::optional<nlohmann::json> file = GameOwnFile::Read(ScoresFileName);
  if (!file) return;
  const auto it = file->find("best");
  if (it != file->end() && it->is_number_integer()) {
    const auto best = it->get<std::int64_t>();
    // Limited while still 64 bits wide, so the cast to int cannot overflow: 5,000,000,000 becomes
    // 1,000,000,000.
    if (best > 0) _best = static_cast<int>(std::min<std::int64_t>(best, 1'000'000'000));
  }
}

void ArenaReferee::SaveBest() {
  GameOwnFile::Write(ScoresFileName, {{"best", _best}});
}

// Counts each damage event on one of this wave's enemies as a hit. Health packs send the same
// event for the player, who is not in _enemies, so a heal is not counted.
void ArenaReferee::OnKVEvent(Korvane::Engine::KVDamageTakenEvent e) {
  if (_result != Result::None) return;
  for (const Enemy& enemy : _enemies) {
    // The first test keeps an enemy already gone from matching an event whose own target is null.
    if (enemy.object && e.AffectedGameObject.Get() == enemy.object.Get()) {
      ++_hits;
      // A hit changes no score yet; the score line follows defeats.
      return;
    }
  }
}

// Counts a shot when a weapon enters WeaponUse and belongs to the player. Ownership is found by
// climbing from the event's target through its parents: a weapon under a hand under the player
// matches at the third step, an enemy's weapon runs out of parents and is ignored.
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

// Reports at load what would leave a round unplayable or impossible to finish, with the path of
// the field at fault.
void ArenaReferee::CheckLoaded(Platform::LoadProblems& problems) const {
  if (!PlayerTemplate) {
    problems.Error("PlayerTemplate", "missing: the round has nobody to play");
  } else if (PlayerTemplate->GetRoot().GetComponent<Korvane::Engine::Character>() == nullptr) {
    problems.Error("PlayerTemplate", "'" + PlayerTemplate->GetRoot().GetName() +
                                         "' has no Character on its root: nobody could move or fire");
  }
  if (Waves.empty()) problems.Error("Waves", "empty: the round could never be won");
  std::size_t total = 0;
  for (std::size_t w = 0; w < Waves.size(); ++w) {
    const std::vector<ArenaSpawn>& enemies = Waves[w].Enemies;
    const std::string wavePath = "Waves[" + std::to_string(w) + "].Enemies";
    // OnFrame clears a wave only when _enemies is not empty, so a wave without enemies would hold
    // the round up for good.
    if (enemies.empty()) problems.Error(wavePath, "empty: the wave could never be cleared");
    // `total` runs across all waves and bounds the number of entries looked at. With a limit of
    // 100 and waves of 80 and 50, the second wave is checked up to its 20th enemy; the sum below
    // still reports all 130.
    for (std::size_t i = 0; i < enemies.size() && total < MaxEnemies; ++i, ++total) {
      const std::string path = wavePath + "[" + std::to_string(i) + "].Template";
      const auto& spawn = enemies[i].Template;
      if (!spawn) {
        problems.Error(path, "missing: every enemy needs a template");
      } else if (spawn->GetRoot().GetComponent<Health>() == nullptr) {
        problems.Error(path,
                       "'" + spawn->GetRoot().GetName() +
                           "' has no Health on its root: it could never be defeated, nor the round won");
      }
    }
  }
  std::size_t all = 0;
  for (const ArenaWave& wave : Waves) all += wave.Enemies.size();
  if (all > MaxEnemies)
    problems.Error("Waves", std::to_string(all) + " enemies are out of range (the largest is " +
                                std::to_string(MaxEnemies) + ")");
}

// Waves nests: each wave describes its Enemies, and each of those its template, position and
// points.
void ArenaReferee::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("PlayerTemplate", PlayerTemplate);
  visitor.Field("PlayerPosition", PlayerPosition);
  visitor.Field("Waves", Waves);
  visitor.Field("Pickups", Pickups);
  visitor.Field("ResultText", ResultText);
  visitor.Field("RestartText", RestartText);
  visitor.Field("WaveText", WaveText);
  visitor.Field("ScoreText", ScoreText);
  visitor.Field("PlayerGroup", PlayerGroup);
  visitor.Field("EnemyGroup", EnemyGroup);
  visitor.Field("RestartDelay", RestartDelay, {.unit = "seconds", .min = 0});
  visitor.Field("WaveDelay", WaveDelay,
                {.description = "pause between a wave cleared and the next", .unit = "seconds", .min = 0});
  visitor.Field("WaveBonus", WaveBonus, {.description = "score for each wave cleared", .min = 0});
  visitor.Field(
      "SpawnJitter", SpawnJitter,
      {.description = "how far along x each enemy's spawn moves at random", .unit = "world units", .min = 0});
}
