#include "game/pixels/LevelManager.h"

#include <algorithm>
#include <vector>

#include "engine/health/Health.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/pixels/PictureProgress.h"
#include "game/pixels/PixelBlock.h"
#include "game/stats/StatisticsKeeper.h"
#include "platform/math/Int32Math.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;

std::int32_t LevelManager::GetCurrentPixelHealth() const {
  // Held at the 32-bit limit (the hardest blocks there are), and never below one hit point.
  using namespace Platform::Int32Math;
  const std::int32_t health = SatAdd(SatMul(GameDataManager::Instance()->LevelData.ArtLevel, 2), 2);
  return health < 1 ? 1 : health;
}

void LevelManager::PixelDestroyed() {
  ++currentDestroyedPixels;
  _progressDirty = true;
  if (!StatisticsKeeper::IsNull()) StatisticsKeeper::Instance()->BlockBroken();
  if (currentDestroyedPixels == goal) {
    currentDestroyedPixels = 0;
    GameEvent::Trigger(GameEventTypes::ArtComplete);
  }
}

void LevelManager::BeginPicture(std::string name, Platform::SceneObject* blocks, std::int32_t blockCount,
                                std::int32_t broken) {
  _pictureName = std::move(name);
  _pictureBlocks = blocks;
  goal = blockCount;
  currentDestroyedPixels = broken;
  _progressDirty = false;
  // The picture's blocks are new: each reports its hit points as it starts, and every change after.
  // Until then it counts as broken, as a block that leaves play before it starts stays.
  _progress.picture = _pictureName;
  _progress.hitPoints.assign(static_cast<std::size_t>(std::max(goal, 0)), 0);
  // Room for every block to change in one frame, so no frame of play allocates for it.
  _changed.clear();
  _changed.reserve(_progress.hitPoints.size());
}

std::int32_t LevelManager::HitPointsOf(const PixelBlock& block) {
  // A block that has died, even one still waiting to leave play, is broken.
  const auto* health = block.BlockHealth.Get();
  const std::int32_t left = health != nullptr ? health->CurrentHealth : 0;
  return block.GetSceneObject().IsActiveInHierarchy() && left > 0 ? left : 0;
}

void LevelManager::BlockChanged(const PixelBlock& block) {
  const Platform::SceneObject* picture = _pictureBlocks.Get();
  if (picture == nullptr || block.PixelIndex < 0 ||
      static_cast<std::size_t>(block.PixelIndex) >= _progress.hitPoints.size())
    return;
  const Platform::Transform* parent = block.GetTransform().GetParent();
  if (parent == nullptr || &parent->GetSceneObject() != picture) return;
  std::int32_t& entry = _progress.hitPoints[static_cast<std::size_t>(block.PixelIndex)];
  const std::int32_t now = HitPointsOf(block);
  if (entry == now) return;
  entry = now;
  _changed.push_back(block.PixelIndex);
}

void LevelManager::VisitLiveBlocks(void (*visit)(void*, Platform::Vector3), void* context) const {
  const Platform::SceneObject* picture = _pictureBlocks.Get();
  if (picture == nullptr) return;
  for (const Platform::Transform* child : picture->GetTransform().GetChildren()) {
    const auto* block = child->GetSceneObject().GetComponent<PixelBlock>();
    if (block != nullptr && HitPointsOf(*block) > 0) visit(context, child->GetPosition());
  }
}

PictureProgress LevelManager::CurrentProgress() const {
  PictureProgress progress = _progress;
  progress.artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
  progress.picture = _pictureName;
  // Blocks leave with their picture: once it is gone, none is left to resume.
  if (_pictureBlocks.Get() == nullptr) std::fill(progress.hitPoints.begin(), progress.hitPoints.end(), 0);
  return progress;
}

void LevelManager::SaveProgress() {
  _progressDirty = false;
  if (_pictureName.empty()) return;
  _progress.artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
  if (_pictureBlocks.Get() == nullptr) {
    for (std::size_t i = 0; i < _progress.hitPoints.size(); ++i) {
      if (_progress.hitPoints[i] != 0) _changed.push_back(static_cast<std::int32_t>(i));
    }
    std::fill(_progress.hitPoints.begin(), _progress.hitPoints.end(), 0);
  }
  _file.Save(_progress, _changed, Platform::Time::UnscaledTime());
  _changed.clear();
}

void LevelManager::OnLateFrame() {
  if (_progressDirty) SaveProgress();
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
  if (IsTheInstance() || BlockLocator::Current() == nullptr) BlockLocator::SetCurrent(this);
  // The records' saves write the progress ahead of the currency its hits paid.
  _data = GameDataManager::Instance();
  if (GameDataManager* data = _data.Get())
    data->SetProgressWriter([this] {
      if (_progressDirty) SaveProgress();
    });
}

void LevelManager::OnDisable() {
  EventRegister::KVEventStopListening<GameEvent>(this);
  if (BlockLocator::Current() == this) BlockLocator::SetCurrent(nullptr);
  if (GameDataManager* data = _data.Get()) data->SetProgressWriter(nullptr);
  _data = nullptr;
  if (_progressDirty) SaveProgress();
}

void LevelManager::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("goal", goal);
  visitor.Field("currentDestroyedPixels", currentDestroyedPixels);
}
