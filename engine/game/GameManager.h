#pragma once
// GameManager: the persistent singleton that starts a run and reacts to the game-wide events. It
// takes the saved currency as its points at creation, announces the level start before its first
// frame, turns every points event into a change of its points followed by a save, and turns level
// and art completion, pause, save and load into record changes, time-scale changes or save/load
// requests. When a picture is complete it asks for the next one a second of game time later.
// Reached only through the event bus; the records are reached through GameDataAccess.

#include <cstdint>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/events/GamePointsEvent.h"
#include "core/singletons/KVPersistentSingleton.h"
#include "platform/scene/Routine.h"

namespace Korvane::Engine {

class GameManager : public Tools::KVPersistentSingleton<GameManager>,
                    public Tools::KVEventListener<GamePointsEvent>,
                    public Tools::KVEventListener<GameEvent> {
 public:
  /// The player's points; mirrors the saved currency after every points event.
  std::int32_t Points = 0;
  /// Pause flag; nothing sets or reads it (pausing acts on the time scale only).
  bool Paused = false;

  /// The saved current level as read at creation; not refreshed later.
  std::int32_t CurrentLevel = 0;

  /// Points += pointsToAdd (held at the 32-bit limits).
  virtual void AddPoints(std::int32_t pointsToAdd);
  /// Points = points.
  virtual void SetPoints(std::int32_t points);
  /// Points -= pointsToRemove; may go negative, held at the 32-bit limits.
  virtual void RemovePoints(std::int32_t pointsToRemove);

  /// Adds, sets or removes the event's points, then writes them into the saved currency and saves.
  void OnKVEvent(GamePointsEvent pointsEvent) override;
  /// Level and art completion, pause, unpause, save and load; other kinds are ignored.
  void OnKVEvent(GameEvent gameEvent) override;

  /// A routine that raises GameEvent gameEventType after delay seconds of game time.
  Platform::Routine TriggerGameEvent(GameEventTypes gameEventType, float delay);
  /// A routine that waits one frame, then raises Load and LevelStart. Nothing starts it.
  Platform::Routine LevelInitialization();
  /// levelNumber modulo the number of scenes in the build; unchanged when there is none.
  std::int32_t ProxyLevelNumber(std::int32_t levelNumber) const;
  /// Does nothing.
  void LoadLevel() {}

  /// Number of scene files the game ships (the build's scene list), used by ProxyLevelNumber.
  static void SetBuildSceneCount(int count) { _buildSceneCount = count; }
  static int GetBuildSceneCount() { return _buildSceneCount; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Registers the singleton; the first instance initialises analytics, loads the records, takes the
  /// saved currency and level, and asks for 60 frames per second. A duplicate does none of it.
  void OnCreate() override;
  /// Raises GameEvent LevelStart.
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline int _buildSceneCount = 0;
};

}  // namespace Korvane::Engine
