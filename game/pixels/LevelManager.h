#pragma once
// LevelManager: sets the blocks' hit points from the number of pictures completed, counts destroyed
// blocks against the goal of the current picture, announces the completed picture, and at the start
// of a run re-creates the saved balls in saved order. It also keeps the picture's progress file
// (PictureProgress) up to date: its blocks report their changes as they happen, and the file takes
// them once per frame in which a block was hit, in place (PictureProgressFile).

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/singletons/KVPersistentSingleton.h"
#include "game/balls/BlockLocator.h"
#include "game/pixels/PictureProgress.h"
#include "game/pixels/PictureProgressFile.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
}
class PixelBlock;
class GameDataManager;

class LevelManager : public Korvane::Tools::KVPersistentSingleton<LevelManager>,
                     public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent>,
                     public BlockLocator {
 public:
  /// Number of blocks of the current picture; written by the picture generator.
  std::int32_t goal = 0;
  /// Blocks destroyed since the last completed picture.
  std::int32_t currentDestroyedPixels = 0;

  /// ArtLevel × 2 + 2: 2 on the first picture, 2 more for every picture completed (saturating).
  std::int32_t GetCurrentPixelHealth() const;
  /// One block destroyed; the one that reaches the goal raises GameEvent ArtComplete.
  void PixelDestroyed();
  /// Does nothing with any event.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override {}

  /// A new picture is in play: its name, the object holding its blocks, its number of blocks (the
  /// goal) and how many of them are already broken (a resumed picture). Its blocks have not
  /// started yet: each reports its hit points as it starts.
  void BeginPicture(std::string name, Platform::SceneObject* blocks, std::int32_t blockCount,
                    std::int32_t broken);
  /// A block of the picture changed; the progress file is written at the end of the frame.
  void ProgressChanged() { _progressDirty = true; }
  /// A block started, was hit, died, or left or rejoined play: its entry in the progress is taken
  /// again (blocks of another picture are ignored). Does not ask for a write by itself.
  void BlockChanged(const PixelBlock& block);
  /// The progress of the picture in play, as it would be saved now.
  PictureProgress CurrentProgress() const;
  /// Name of the picture in play (empty before the first) and the blocks still to break.
  const std::string& PictureName() const { return _pictureName; }
  std::int32_t BlocksLeft() const { return goal - currentDestroyedPixels; }
  /// The blocks of the picture in play that are still unbroken.
  void VisitLiveBlocks(void (*visit)(void* context, Platform::Vector3 position),
                       void* context) const override;
  /// The progress file's writes so far, for benchmarks.
  const PictureProgressFile::WriteStats& ProgressWrites() const { return _file.Writes(); }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Re-creates the saved balls, in saved order.
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Writes the progress file when a block changed this frame.
  void OnLateFrame() override;

 private:
  void SaveProgress();

  // The hit points left of a block as the progress file keeps them: 0 once it died or left play.
  static std::int32_t HitPointsOf(const PixelBlock& block);

  std::string _pictureName;
  Platform::Ref<Platform::SceneObject> _pictureBlocks;
  // The picture's progress, kept up to date block by block, the blocks changed since the last save,
  // and its file.
  PictureProgress _progress;
  std::vector<std::int32_t> _changed;
  PictureProgressFile _file;
  bool _progressDirty = false;
  // The records' store that writes the progress with its saves, while enabled.
  Platform::Ref<GameDataManager> _data;
};
