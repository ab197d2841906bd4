#include "game/pixels/LevelManager.h"

#include <vector>

#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "platform/data/FieldVisitor.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;

std::int32_t LevelManager::GetCurrentPixelHealth() const {
  const auto artLevel = static_cast<std::uint32_t>(GameDataManager::Instance()->LevelData.ArtLevel);
  return static_cast<std::int32_t>(artLevel * 2u + 2u);
}

void LevelManager::PixelDestroyed() {
  ++currentDestroyedPixels;
  if (currentDestroyedPixels == goal) {
    currentDestroyedPixels = 0;
    GameEvent::Trigger(GameEventTypes::ArtComplete);
  }
}

void LevelManager::OnStart() {
  auto& numbers = GameDataManager::Instance()->LevelData.ballNumbers;
  const std::vector<std::int32_t> saved = numbers.ToVector();
  numbers.Clear();
  // CreateNewBall appends each number again, so the list is rebuilt in the saved order. A ball that
  // cannot be made (no usable template, logged) keeps its number, so the next save loses nothing.
  for (std::int32_t number : saved) {
    if (BallsManager::Instance()->CreateNewBall(number) == nullptr) numbers.Add(number);
  }
}

void LevelManager::OnEnable() {
  EventRegister::KVEventStartListening<GameEvent>(this);
}

void LevelManager::OnDisable() {
  EventRegister::KVEventStopListening<GameEvent>(this);
}

void LevelManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("goal", goal);
  visitor.Field("currentDestroyedPixels", currentDestroyedPixels);
}
