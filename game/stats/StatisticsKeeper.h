#pragma once
// StatisticsKeeper: counts what the player does (time played, blocks broken, pictures completed,
// the highest ball, currency earned, purchases of each kind) into GameStatistics, and keeps the
// statistics file up to date: every few seconds while something changed, at once when a picture is
// completed, and when the keeper goes away.

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/events/GamePointsEvent.h"
#include "core/singletons/KVSingleton.h"
#include "game/events/CheckMergeEvent.h"
#include "game/events/UpgradeEvent.h"
#include "game/stats/GameStatistics.h"

class StatisticsKeeper : public Korvane::Tools::KVSingleton<StatisticsKeeper>,
                         public Korvane::Tools::KVEventListener<Korvane::Engine::GamePointsEvent>,
                         public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent>,
                         public Korvane::Tools::KVEventListener<UpgradeEvent>,
                         public Korvane::Tools::KVEventListener<CheckMergeEvent> {
 public:
  /// Real seconds between two writes of the file while the figures change.
  float saveEvery = 5.0f;

  /// The figures now.
  const GameStatistics& Statistics() const { return _statistics; }
  /// One block broken (called by the level manager).
  void BlockBroken();
  /// Writes the file now.
  void Save();

  void OnKVEvent(Korvane::Engine::GamePointsEvent pointsEvent) override;
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override;
  void OnKVEvent(UpgradeEvent upgradeEvent) override;
  void OnKVEvent(CheckMergeEvent checkMergeEvent) override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Registers the singleton and reads the file.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Adds the frame's real time and writes the file when it is due.
  void OnLateFrame() override;

 private:
  void NoteHighestBall();

  GameStatistics _statistics;
  std::string _text;  // the file's text, composed here at every save (it keeps its room)
  bool _dirty = false;
  float _sinceSave = 0.0f;
};
