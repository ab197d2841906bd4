#include "game/pixels/ImageBlocksGenerator.h"

#include <algorithm>
#include <set>

#include "game/data/GameDataManager.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PictureBuild.h"
#include "game/pixels/PictureProgress.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "play/GameOwnFile.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;
using Platform::Vector3;

namespace {

// A pointer that does not own what it points to.
template <class T>
std::shared_ptr<const T> Borrowed(const T& object) {
  return std::shared_ptr<const T>(std::shared_ptr<const T>(), &object);
}

}  // namespace

ImageBlocksGenerator::ImageBlocksGenerator() = default;

ImageBlocksGenerator::~ImageBlocksGenerator() {
  // Torn down with its scene: the picture being made goes with that scene.
  if (_ahead) _ahead->LeaveToScene();
}

void ImageBlocksGenerator::OnEnable() {
  EventRegister::KVEventStartListening<GameEvent>(this);
  _playerPictures = PlayerPictures::Load();
  if (!_playerPictures.empty())
    Platform::Log::Information("[ImageBlocksGenerator] " + std::to_string(_playerPictures.size()) +
                               " pictures of the player's own");
  RefreshSequence();
}

void ImageBlocksGenerator::RefreshSequence() {
  _playerOn.clear();
  if (_playerPictures.empty()) return;
  const std::set<std::string> off = PlayerPictures::SwitchedOff();
  for (std::size_t i = 0; i < _playerPictures.size(); ++i)
    if (off.count(_playerPictures[i].name) == 0) _playerOn.push_back(i);
}

std::shared_ptr<const Platform::Image> ImageBlocksGenerator::PictureAt(std::int64_t index,
                                                                       std::string& name) const {
  const auto shipped = static_cast<std::int64_t>(ImageNames.size());
  if (index < shipped) {
    name = ImageNames[static_cast<std::size_t>(index)];
    return Platform::Resources::LoadImage("pixel images/" + name);
  }
  const PlayerPictures::Picture& own = _playerPictures[_playerOn[static_cast<std::size_t>(index - shipped)]];
  name = own.name;
  return own.image;
}

void ImageBlocksGenerator::OnDisable() {
  EventRegister::KVEventStopListening<GameEvent>(this);
  _ahead.reset();
}

void ImageBlocksGenerator::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::ArtComplete) {
    _completed = true;
    _aheadTried = false;
    return;
  }
  if (gameEvent.EventType != GameEventTypes::LevelStart && gameEvent.EventType != GameEventTypes::LoadNewArt)
    return;
  // Taken now, so that whatever happens below, no stale build is left behind.
  std::unique_ptr<PictureBuild> ahead = std::move(_ahead);
  _aheadTried = false;
  RefreshSequence();
  if (SequenceLength() == 0) {
    Platform::Log::Error("[ImageBlocksGenerator] ImageNames is empty; no picture to build");
    return;
  }
  if (!BlockPrefab) {
    Platform::Log::Error("[ImageBlocksGenerator] No block template is set; no picture built");
    return;
  }
  const auto count = static_cast<std::int64_t>(SequenceLength());
  const std::int32_t artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
  // A run's first picture resumes where the last run left it; every later one starts whole.
  std::optional<PictureProgress> saved;
  if (gameEvent.EventType == GameEventTypes::LevelStart) saved = PictureProgress::Load();
  // A picture that cannot be loaded, or has no opaque pixel, would leave a goal that is never
  // reached: it is reported and the next name in the list is built instead.
  for (std::int64_t tried = 0; tried < count; ++tried) {
    std::string name;
    std::shared_ptr<const Platform::Image> image = PictureAt((PictureIndex(artLevel) + tried) % count, name);
    if (!image) {
      // Resources has logged why.
      Platform::Log::Error("[ImageBlocksGenerator] Picture '" + name +
                           "' could not be loaded; trying the next");
      continue;
    }
    ReleaseFinishedPicture();
    Platform::SceneObject* picture = nullptr;
    std::int32_t broken = 0;
    if (ahead && !saved && ahead->Picture() == image.get() && ahead->Prefab() == BlockPrefab.get()) {
      // Made while the balls waited: only what is left of it is built now.
      picture = ahead->Finish();
      NumberOfBlocks = ahead->BlockCount();
    }
    ahead.reset();
    if (picture == nullptr) {
      const std::vector<std::int32_t>* resume = nullptr;
      if (saved && saved->Resumes(artLevel, name, CountOpaquePixels(*image))) {
        // A block never has more hit points than the picture gives it (a hand-edited file may say so).
        const std::int32_t most = LevelManager::Instance()->GetCurrentPixelHealth();
        if (const std::size_t held = saved->HoldHitPointsAt(most); held > 0)
          Platform::Log::Warning("[ImageBlocksGenerator] " + GameOwnFile::PathOf(PictureProgress::FileName) +
                                 ": " + std::to_string(held) +
                                 " blocks of hitPoints are out of range (the largest is " +
                                 std::to_string(most) + "); they resume with " + std::to_string(most));
        resume = &saved->hitPoints;
      }
      PictureBuild build(GetSceneObject().GetEngine(), BlockPrefab, image, Vector3::Zero(), resume);
      build.FitWithin(maxPictureWidth, maxPictureHeight);
      picture = build.Finish();
      NumberOfBlocks = build.BlockCount();
      if (resume != nullptr) broken = saved->Broken();
    }
    if (NumberOfBlocks == 0) {
      Platform::Log::Error("[ImageBlocksGenerator] Picture '" + name +
                           "' has no opaque pixel; trying the next");
      if (picture != nullptr) GetSceneObject().GetEngine().Destroy(*picture);
      continue;
    }
    _lastPicture = picture;
    _lastFinished = false;
    _completed = false;
    LevelManager::Instance()->BeginPicture(name, picture, NumberOfBlocks, broken);
    if (broken > 0) {
      Platform::Log::Information("[ImageBlocksGenerator] Picture '" + name + "' resumes with " +
                                 std::to_string(broken) + " of " + std::to_string(NumberOfBlocks) +
                                 " blocks broken");
    }
    return;
  }
  Platform::Log::Error(
      "[ImageBlocksGenerator] None of the pictures could be built; the goal stays as it was");
}

std::int64_t ImageBlocksGenerator::PictureIndex(std::int32_t artLevel) const {
  const auto count = static_cast<std::int64_t>(SequenceLength());
  std::int64_t index = artLevel % count;
  return index < 0 ? index + count : index;
}

void ImageBlocksGenerator::BuildAhead() {
  if (!_ahead) {
    if (_aheadTried || !BlockPrefab) return;
    _aheadTried = true;
    RefreshSequence();
    if (SequenceLength() == 0) return;
    // The next picture is the one the art level, already counted on for the completed one, names.
    const std::int32_t artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
    std::string name;
    std::shared_ptr<const Platform::Image> image = PictureAt(PictureIndex(artLevel), name);
    // A picture that cannot be played is left to the request, which reports it and moves on.
    const std::size_t blocks = image ? CountOpaquePixels(*image) : 0;
    if (blocks == 0) return;
    // A large picture takes bigger batches, so that it is made well within the second of waiting.
    _aheadPerFrame = std::max(AheadBatch, blocks / AheadFrames + 1);
    _ahead =
        std::make_unique<PictureBuild>(GetSceneObject().GetEngine(), BlockPrefab, image, Vector3::Zero());
    _ahead->FitWithin(maxPictureWidth, maxPictureHeight);
    if (!_ahead->IsValid()) {
      _ahead.reset();
      return;
    }
  }
  _ahead->Step(_aheadPerFrame);
}

void ImageBlocksGenerator::ReleaseFinishedPicture() {
  Platform::SceneObject* picture = _lastPicture.Get();
  if (picture == nullptr || !IsFinished(*picture)) return;
  _lastPicture = nullptr;
  if (picture->GetTransform().GetChildCount() <= RetireBatch) {
    picture->GetEngine().Destroy(*picture);
    return;
  }
  // Out of play at once, so that look-ups by name find the new picture only.
  picture->SetActive(false);
  RetireSome(*picture);
  _retiring.emplace_back(*picture);
}

void ImageBlocksGenerator::OnFrame() {
  // A completed picture starts going while the balls wait for the next one, once its last block
  // has left play; whatever is left when the next is built goes then.
  if (_completed) {
    if (Platform::SceneObject* picture = _lastPicture.Get()) {
      // Once out of play its blocks stay out: the walk over them is not repeated every frame.
      _lastFinished = _lastFinished || IsFinished(*picture);
      if (_lastFinished) RetireSome(*picture);
    }
    // Meanwhile the next picture is made out of play, so that its request has little left to do.
    BuildAhead();
  }
  std::erase_if(_retiring, [this](const Platform::Ref<Platform::SceneObject>& picture) {
    Platform::SceneObject* p = picture.Get();
    if (p == nullptr || p->IsDestroyed()) return true;
    RetireSome(*p);
    return false;
  });
}

bool ImageBlocksGenerator::IsFinished(const Platform::SceneObject& picture) {
  for (const Platform::Transform* child : picture.GetTransform().GetChildren())
    if (child->GetSceneObject().IsActiveInHierarchy()) return false;
  return true;
}

void ImageBlocksGenerator::RetireSome(Platform::SceneObject& picture) const {
  const auto& children = picture.GetTransform().GetChildren();
  Platform::Engine& engine = picture.GetEngine();
  std::size_t destroyed = 0;
  std::size_t left = 0;
  for (std::size_t i = children.size(); i-- > 0;) {
    Platform::SceneObject& block = children[i]->GetSceneObject();
    if (block.IsDestroyed()) continue;
    if (destroyed == RetireBatch) {
      ++left;
      break;
    }
    engine.Destroy(block);
    ++destroyed;
  }
  if (left == 0) engine.Destroy(picture);
}

Platform::SceneObject* ImageBlocksGenerator::GenerateFromImage(const Platform::Template& blockPrefab,
                                                               const Platform::Image& image,
                                                               Vector3 position) {
  // Finished within this call, so the build may borrow the caller's template and picture.
  PictureBuild build(GetSceneObject().GetEngine(), Borrowed(blockPrefab), Borrowed(image), position);
  Platform::SceneObject* picture = build.Finish();
  NumberOfBlocks = build.BlockCount();
  return picture;
}

std::size_t ImageBlocksGenerator::CountOpaquePixels(const Platform::Image& image) {
  std::size_t opaque = 0;
  for (int i = 0; i < image.Height(); ++i)
    for (int j = 0; j < image.Width(); ++j)
      if (image.GetPixel(j, i).a != 0.0f) ++opaque;
  return opaque;
}

void ImageBlocksGenerator::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("GenerateImage", GenerateImage);
  visitor.Field("BlockPrefab", BlockPrefab);
  visitor.Field("NumberOfBlocks", NumberOfBlocks);
  visitor.Field("ImageNames", ImageNames);
  visitor.Field("maxPictureWidth", maxPictureWidth);
  visitor.Field("maxPictureHeight", maxPictureHeight);
}
