#include "game/balls/BallsManager.h"

#include <algorithm>

#include "game/balls/Ball.h"
#include "game/data/GameDataManager.h"
#include "game/events/CheckMergeEvent.h"
#include "platform/log/Log.h"
#include "platform/math/Int32Math.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;

void BallsManager::OnEnable() {
  if (IsTheInstance() || _counting.IsEmpty()) _counting = this;
  EventRegister::KVEventStartListening<UpgradeEvent>(this);
  EventRegister::KVEventStartListening<GameEvent>(this);
}

void BallsManager::OnDisable() {
  EventRegister::KVEventStopListening<UpgradeEvent>(this);
  EventRegister::KVEventStopListening<GameEvent>(this);
}

void BallsManager::OnKVEvent(UpgradeEvent upgradeEvent) {
  switch (upgradeEvent.UpgradeType) {
    case UpgradeType::AddBall:
      // The purchase was saved before its ball existed: save again, so a game closed before the
      // next hit keeps the ball it paid for.
      if (CreateNewBall(2) != nullptr) {
        if (GameDataManager* data = GameDataManager::Instance()) data->SaveConfigurations();
      }
      break;
    case UpgradeType::Speed:
      SpeedUp();
      break;
    case UpgradeType::Merge:
      MergeBall();
      break;
  }
}

void BallsManager::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::LoadNewArt) {
    OnLoadNewArt();
  } else if (gameEvent.EventType == GameEventTypes::ArtComplete) {
    OnArtComplete();
  }
}

Ball* BallsManager::CreateNewBall(std::int32_t argNumber) {
  if (!BallPrefab) {
    Platform::Log::Error("[BallsManager] No ball template is set; no ball created");
    return nullptr;
  }
  const Platform::SceneObject& prefab = BallPrefab->GetRoot();
  if (prefab.GetComponent<Ball>() == nullptr) {
    Platform::Log::Error("[BallsManager] The ball template '" + BallPrefab->GetName() +
                         "' has no Ball component");
    return nullptr;
  }
  Platform::SceneObject& clone = GetSceneObject().GetEngine().Instantiate(
      prefab, InstantiatePosition, prefab.GetTransform().GetRotation());
  Ball* ball = clone.GetComponent<Ball>();
  // The ball's first frame shows the number, sets colour and damage, and launches it.
  ball->number = argNumber;
  GameDataManager::Instance()->LevelData.ballNumbers.Add(argNumber);
  _ballsList.emplace_back(ball);
  CountFree(argNumber, +1);
  CheckMergeEvent::Trigger(true);
  return ball;
}

void BallsManager::SpeedUp() {
  for (const auto& ball : _ballsList) {
    if (ball) ball->ResetVelocity();
  }
}

std::int32_t BallsManager::comparer(const Ball& a, const Ball& b) {
  return a.number > b.number ? -1 : 1;
}

void BallsManager::SortBalls() {
  // A ball destroyed behind the manager's back (a scene unload) has nothing left to sort.
  std::erase_if(_ballsList, [](const Platform::Ref<Ball>& ball) { return ball.IsEmpty(); });
  std::stable_sort(
      _ballsList.begin(), _ballsList.end(),
      [](const Platform::Ref<Ball>& a, const Platform::Ref<Ball>& b) { return comparer(*a, *b) < 0; });
}

void BallsManager::CountFree(std::int32_t number, int delta) {
  std::int32_t& count = _freeByNumber[number];
  const bool hadPair = count >= 2;
  count += delta;
  const bool hasPair = count >= 2;
  _numbersWithPair += static_cast<std::int32_t>(hasPair) - static_cast<std::int32_t>(hadPair);
}

void BallsManager::BallDestroyed(const Ball& ball) {
  BallsManager* manager = _counting.Get();
  if (manager == nullptr || ball.currentState == Ball::BallState::Merge) return;
  // Balls the manager never made (a debug ball) were never counted.
  for (const auto& listed : manager->_ballsList) {
    if (listed.Get() == &ball) {
      manager->CountFree(ball.number, -1);
      return;
    }
  }
}

void BallsManager::MergeBall() {
  SortBalls();
  for (std::size_t i = 1; i < _ballsList.size(); ++i) {
    Ball& previous = *_ballsList[i - 1];
    Ball& current = *_ballsList[i];
    if (previous.number == current.number && previous.currentState != Ball::BallState::Merge &&
        current.currentState != Ball::BallState::Merge) {
      RecordMerge(previous, current);
      PlaySimpleMergeEffect2(previous, current);
      return;
    }
  }
}

namespace {
// The merged ball's number; held at the 32-bit limit, which the save format keeps.
std::int32_t Doubled(std::int32_t number) {
  return Platform::Int32Math::SatMul(number, 2);
}
}  // namespace

void BallsManager::RecordMerge(const Ball& a, const Ball& b) {
  // The saved list takes the merge as it starts, in the save of the purchase that paid for it: a game
  // closed during the animation comes back merged, never charged and unmerged. The balls on screen
  // keep their numbers until the two meet.
  auto& numbers = GameDataManager::Instance()->LevelData.ballNumbers;
  numbers.Remove(b.number);
  numbers.Remove(b.number);
  numbers.Add(Doubled(a.number));
  GameDataManager::Instance()->SaveConfigurations();
}

void BallsManager::CompleteMerge(Ball& a, Ball& b) {
  // Removed before destroyed, so the list never holds a dead ball.
  std::erase_if(_ballsList, [&b](const Platform::Ref<Ball>& ball) { return ball.Get() == &b; });
  a.number = Doubled(a.number);
  a.SetNumber(a.number);
  GameDataManager::Instance()->SaveConfigurations();
  GetSceneObject().GetEngine().Destroy(b.GetSceneObject());
}

// A merging pair belongs to its merge animation, which parks nothing and relaunches the survivor
// itself: launched mid-animation, a ball would move with the physics at the meeting point's depth,
// in front of the walls, and leave the field.
void BallsManager::OnArtComplete() {
  SortBalls();
  int waiting = 0;
  for (const auto& ball : _ballsList) waiting += ball && ball->currentState != Ball::BallState::Merge ? 1 : 0;
  const ParkingRows grid = ParkingRowsFor(waiting);
  int parked = 0;
  for (const auto& ball : _ballsList) {
    if (!ball || ball->currentState == Ball::BallState::Merge) continue;
    ball->ResetState();
    ball->GetTransform().SetPosition(SlotIn(grid, parked++, waiting));
  }
}

BallsManager::ParkingRows BallsManager::ParkingRowsFor(int count) const {
  const float width = std::max(parkWidth, 0.0f), height = std::max(parkHeight, 0.0f);
  const auto across = [](float extent, float spacing) {
    return static_cast<int>(extent / spacing + 1e-4f) + 1;
  };
  float spacing = std::max(parkSpacing, 0.001f);
  // Closing up in small steps keeps the rows as far apart as the band allows for that count.
  while (spacing > 0.001f && across(width, spacing) * across(height, spacing) < count) spacing *= 0.97f;
  const int perRow = across(width, spacing);
  return {spacing, perRow, std::max(1, (count + perRow - 1) / perRow)};
}

Platform::Vector3 BallsManager::ParkingSlot(int index, int count) const {
  return SlotIn(ParkingRowsFor(count), index, count);
}

Platform::Vector3 BallsManager::SlotIn(const ParkingRows& grid, int index, int count) const {
  // Rows centred on the spawn point both ways, so waiting balls and their numbers stay apart while
  // the band has room, and stay inside it when it has not.
  const int row = index / grid.perRow;
  const int inRow = std::min(grid.perRow, count - row * grid.perRow);
  const int column = index % grid.perRow;
  const float x =
      (static_cast<float>(column) - static_cast<float>(std::max(inRow, 1) - 1) / 2.0f) * grid.spacing;
  const float y = (static_cast<float>(row) - static_cast<float>(grid.rows - 1) / 2.0f) * grid.spacing;
  return InstantiatePosition + Platform::Vector3{x, y, 0.0f};
}

void BallsManager::OnLoadNewArt() {
  SortBalls();
  for (const auto& ball : _ballsList) {
    if (ball && ball->currentState != Ball::BallState::Merge) ball->Initialize();
  }
}

void BallsManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("BallPrefab", BallPrefab);
  visitor.Field("InstantiatePosition", InstantiatePosition);
  visitor.Field("parkSpacing", parkSpacing);
  visitor.Field("parkWidth", parkWidth);
  visitor.Field("parkHeight", parkHeight);
}
