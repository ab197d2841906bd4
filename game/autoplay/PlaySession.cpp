#include "game/autoplay/PlaySession.h"

#include "game/Game.h"
#include "game/autoplay/Autoplayer.h"
#include "game/data/GameDataManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;

PlaySession::PlaySession(const Options& options) : HeadlessSession(options, "main", &Game::Install) {
  if (!IsLoaded()) return;
  if (options.autoplay) GetEngine().CreateSceneObject("Autoplayer").AddComponent<Autoplayer>();
  // After the game's own listeners, so this one never changes the order they rely on.
  EventRegister::KVEventStartListening<GameEvent>(this);
  EventRegister::KVEventStartListening<UpgradeEvent>(this);
}

PlaySession::~PlaySession() {
  EventRegister::KVEventStopListening<GameEvent>(this);
  EventRegister::KVEventStopListening<UpgradeEvent>(this);
}

Autoplayer* PlaySession::GetAutoplayer() const {
  return IsFinished() ? nullptr : GetEngine().FindFirstObjectOfType<Autoplayer>();
}
void PlaySession::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::ArtComplete) ++_picturesCompleted;
}
void PlaySession::OnKVEvent(UpgradeEvent upgradeEvent) {
  auto type = static_cast<std::size_t>(upgradeEvent.UpgradeType);
  if (type < _purchases.size()) ++_purchases[type];
}

void PlaySession::RunUntil(double gameSeconds, double progressEvery,
                           const std::function<void(const PlayStats&)>& progress) {
  if (!progress) return RunFramesUntil(gameSeconds, progressEvery, {});
  RunFramesUntil(gameSeconds, progressEvery, [&] { progress(Stats()); });
}

PlayStats PlaySession::Stats() const {
  if (IsFinished()) return _final;
  PlayStats s;
  s.gameSeconds = Platform::Time::GameTime();
  s.frames = Platform::Time::FrameCount();
  s.picturesCompleted = _picturesCompleted;
  s.purchases = _purchases;
  s.realSeconds = RealSeconds();
  // Found, never created: a missing manager reads as zeros.
  if (const auto* data = GetEngine().FindFirstObjectOfType<GameDataManager>()) {
    s.artLevel = data->LevelData.ArtLevel;
    s.currency = data->PlayerData.currency;
    const auto& numbers = data->LevelData.ballNumbers;
    for (std::int32_t i = 0; i < numbers.Count(); ++i) s.balls.push_back(numbers[i]);
  }
  if (const Autoplayer* player = GetAutoplayer()) s.taps = player->GetTally().taps;
  return s;
}

PlayStats PlaySession::Finish() {
  if (IsFinished()) return _final;
  if (IsLoaded()) {
    // The game saves on every change of the currency; a purchase's new ball arrives just after its
    // save, so the run ends with the game's own save request to leave the files equal to the game.
    GameEvent::Trigger(GameEventTypes::Save);
  }
  _final = Stats();
  ShutDown();
  return _final;
}
