#include "engine/game/GameManager.h"

#include "engine/game/GameDataAccess.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/math/Int32Math.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

namespace {

// Points stay at the 32-bit limits rather than wrap round to the other sign.
using Platform::Int32Math::SatAdd;
using Platform::Int32Math::SatSub;

GameDataAccess* Records() {
  GameDataAccess* data = GameDataAccess::Current();
  // A scene without the game's data manager is a scene file's mistake: reported, and the points stay unsaved.
  if (data == nullptr) Platform::Log::Error("GameManager", "No game data manager is installed");
  return data;
}

}  // namespace

void GameManager::OnCreate() {
  KVPersistentSingleton::OnCreate();
  if (!IsTheInstance()) return;
  Platform::Analytics::Current().Initialize();
  if (GameDataAccess* data = Records()) {
    data->LoadConfigurations();
    Points = data->GetPlayerData().currency;
    CurrentLevel = data->GetLevelData().CurrentLevel;
  }
  Platform::Time::SetTargetFrameRate(60);
}

void GameManager::OnStart() {
  GameEvent::Trigger(GameEventTypes::LevelStart);
}

void GameManager::OnEnable() {
  Tools::EventRegister::KVEventStartListening<GamePointsEvent>(this);
  Tools::EventRegister::KVEventStartListening<GameEvent>(this);
}

void GameManager::OnDisable() {
  Tools::EventRegister::KVEventStopListening<GamePointsEvent>(this);
  Tools::EventRegister::KVEventStopListening<GameEvent>(this);
}

void GameManager::AddPoints(std::int32_t pointsToAdd) {
  Points = SatAdd(Points, pointsToAdd);
}

void GameManager::SetPoints(std::int32_t points) {
  Points = points;
}

void GameManager::RemovePoints(std::int32_t pointsToRemove) {
  Points = SatSub(Points, pointsToRemove);
}

void GameManager::OnKVEvent(GamePointsEvent pointsEvent) {
  switch (pointsEvent.PointsMethod) {
    case PointsMethods::Add:
      AddPoints(pointsEvent.Points);
      break;
    case PointsMethods::Set:
      SetPoints(pointsEvent.Points);
      break;
    case PointsMethods::Remove:
      RemovePoints(pointsEvent.Points);
      break;
    default:
      break;
  }
  if (GameDataAccess* data = Records()) {
    data->GetPlayerData().currency = Points;
    // Hits come many a frame: the record changes at once, its file once at the frame's end. A
    // purchase's points event falls inside its save batch and is written with the purchase.
    data->SaveAtFrameEnd();
  }
}

void GameManager::OnKVEvent(GameEvent gameEvent) {
  switch (gameEvent.EventType) {
    case GameEventTypes::LevelComplete:
      if (GameDataAccess* data = Records()) {
        data->GetLevelData().CurrentLevel = SatAdd(data->GetLevelData().CurrentLevel, 1);
        data->SaveConfigurations();
      }
      break;
    case GameEventTypes::ArtComplete:
      // Saved at once: the picture's last payout is already on disk, and a game closed before the
      // next save would otherwise build the same picture again and pay for it twice.
      if (GameDataAccess* data = Records()) {
        data->GetLevelData().ArtLevel = SatAdd(data->GetLevelData().ArtLevel, 1);
        data->SaveConfigurations();
      }
      StartRoutine(TriggerGameEvent(GameEventTypes::LoadNewArt, 1.0f));
      break;
    case GameEventTypes::Pause:
      Platform::Time::SetTimeScale(0.0f);
      break;
    case GameEventTypes::UnPause:
      Platform::Time::SetTimeScale(1.0f);
      break;
    case GameEventTypes::Save:
      if (GameDataAccess* data = Records()) data->SaveConfigurations();
      break;
    case GameEventTypes::Load:
      if (GameDataAccess* data = Records()) data->LoadConfigurations();
      break;
    default:
      break;
  }
}

Platform::Routine GameManager::TriggerGameEvent(GameEventTypes gameEventType, float delay) {
  // Game time: a paused game (time scale 0) holds the wait.
  co_await Platform::WaitSeconds{delay};
  GameEvent::Trigger(gameEventType);
}

Platform::Routine GameManager::LevelInitialization() {
  co_await Platform::NextFrame{};
  GameEvent::Trigger(GameEventTypes::Load);
  GameEvent::Trigger(GameEventTypes::LevelStart);
}

std::int32_t GameManager::ProxyLevelNumber(std::int32_t levelNumber) const {
  if (_buildSceneCount <= 0) return levelNumber;
  return levelNumber % _buildSceneCount;
}

void GameManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("CurrentLevel", CurrentLevel, {.description = "the saved current level as read at start"});
}

}  // namespace Korvane::Engine
