/*
 * Turns game events and frame time into running totals held in one GameStatistics. The totals are
 * read from disk at creation and changed by the event handlers, BlockBroken and the frame step.
 * Changes mark the totals dirty, and Save composes the text in a reused buffer, then clears the
 * mark and restarts the timer. Writes come from the timer, from a completed picture and from
 * OnDisable.
 */
#include "game/stats/StatisticsKeeper.h"

#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;
using Korvane::Tools::EventRegister;

void StatisticsKeeper::OnCreate() {
  KVSingleton::OnCreate();
  _statistics = GameStatistics::Load();
}

void StatisticsKeeper::OnEnable() {
  EventRegister::KVEventStartListening<GamePointsEvent>(this);
  EventRegister::KVEventStartListening<GameEvent>(this);
  EventRegister::KVEventStartListening<UpgradeEvent>(this);
  EventRegister::KVEventStartListening<CheckMergeEvent>(this);
}

void StatisticsKeeper::OnDisable() {
  EventRegister::KVEventStopListening<GamePointsEvent>(this);
  EventRegister::KVEventStopListening<GameEvent>(this);
  EventRegister::KVEventStopListening<UpgradeEvent>(this);
  EventRegister::KVEventStopListening<CheckMergeEvent>(this);
  // Up to saveEvery seconds of figures may not have reached the file yet; without this write they
  // would be lost.
  if (_dirty) Save();
}

void StatisticsKeeper::BlockBroken() {
  GameStatistics::Add(_statistics.blocksBroken, 1);
  _dirty = true;
}

void StatisticsKeeper::Save() {
  _statistics.Save(_text);
  _dirty = false;
  _sinceSave = 0.0f;
}

void StatisticsKeeper::OnKVEvent(GamePointsEvent pointsEvent) {
  // Hits add points; purchases remove them.
  if (pointsEvent.PointsMethod == PointsMethods::Add && pointsEvent.Points > 0) {
    GameStatistics::Add(_statistics.totalEarned, pointsEvent.Points);
    _dirty = true;
  }
}

void StatisticsKeeper::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType != GameEventTypes::ArtComplete) return;
  GameStatistics::Add(_statistics.picturesCompleted, 1);
  Save();
}

void StatisticsKeeper::OnKVEvent(UpgradeEvent upgradeEvent) {
  // The enumerator's value is the index into purchases, so reordering UpgradeType would mix up
  // counts already stored. Values outside 0 to 2 count no purchase; a negative one converts to a
  // huge unsigned number and fails the same test.
  const auto kind = static_cast<std::size_t>(upgradeEvent.UpgradeType);
  if (kind < _statistics.purchases.size()) GameStatistics::Add(_statistics.purchases[kind], 1);
  _dirty = true;
}

void StatisticsKeeper::OnKVEvent(CheckMergeEvent) {
  // Every new ball and every merge's end raises it: the moments a higher ball can appear.
  NoteHighestBall();
}

void StatisticsKeeper::NoteHighestBall() {
  // The balls manager raises the event, so asking for it creates nothing.
  BallsManager* balls = BallsManager::Instance();
  if (balls == nullptr) return;
  for (const auto& ball : balls->GetBalls()) {
    // The figure only rises: with 8 recorded, balls 4 and 16 make it 16, and it stays 16 when that
    // ball is gone. Empty slots are skipped.
    if (ball && ball->number > _statistics.highestBall) {
      _statistics.highestBall = ball->number;
      _dirty = true;
    }
  }
}

void StatisticsKeeper::OnLateFrame() {
  const float seconds = Platform::Time::UnscaledFrameTime();
  _statistics.secondsPlayed += seconds;
  _sinceSave += seconds;
  _dirty = true;
  // The timer restarts from zero at every save, so a picture completed 3 s into the wait also puts
  // off the next timed write.
  if (_sinceSave >= saveEvery) Save();
}

void StatisticsKeeper::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("saveEvery", saveEvery);
}
