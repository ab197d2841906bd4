#pragma once
// ImageBlocksGenerator: turns a small picture into the field of blocks the balls break: one block
// per pixel whose alpha is not zero, in a grid spaced by the block's own size, centred on the
// origin, coloured like its pixel and pushed a little forward or back at random. It builds the
// picture chosen by the number of pictures completed on the level start and on every new-picture
// request, and hands the number of blocks to the level manager as its goal. While the balls wait
// for the next picture it makes that picture's blocks out of play, a batch a frame, so the request
// only puts them in play.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "game/pixels/PlayerPictures.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/resources/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

class PictureBuild;
class ImageBlocksGenerator : public Platform::Component,
                             public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent> {
 public:
  ImageBlocksGenerator();
  ~ImageBlocksGenerator() override;
  /// Not used by the generator.
  std::shared_ptr<Platform::Image> GenerateImage;
  /// The block template cloned per pixel; it carries a PixelBlock and a renderer.
  std::shared_ptr<Platform::Template> BlockPrefab;
  /// Blocks of the last picture built (a resumed picture's broken blocks included).
  std::int32_t NumberOfBlocks = 0;
  /// Picture names under "pixel images/", in playing order; the player's own pictures that are
  /// switched on follow them (PlayerPictures).
  std::vector<std::string> ImageNames;

  /// LevelStart and LoadNewArt build the picture number ArtLevel modulo the number of pictures.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override;
  /// Builds the blocks of one picture around position (its z is not used) under a new
  /// "PixelBlocks" object; returns that object, or nullptr when nothing could be built.
  Platform::SceneObject* GenerateFromImage(const Platform::Template& blockPrefab,
                                           const Platform::Image& image, Platform::Vector3 position);

  void Describe(Platform::FieldVisitor& visitor) override;

  /// The player's own pictures found when the generator was enabled, whether switched on or not.
  const std::vector<PlayerPictures::Picture>& PlayerPictureList() const { return _playerPictures; }
  /// Pictures in the playing order now: the shipped ones and the player's that are switched on.
  std::size_t SequenceLength() const { return ImageNames.size() + _playerOn.size(); }

  /// Finished blocks destroyed per frame while a large finished picture is taken apart, and the
  /// fewest blocks of the next picture made per frame while the balls wait for it; a picture of
  /// more than AheadBatch × AheadFrames blocks is made in AheadFrames frames (none saved: a frame's
  /// worth of work, not a setting of the scene).
  /// The most a picture may cover, world units: a larger one (a player's picture of 64 blocks a
  /// side) is built with smaller blocks, so every block stays inside the field.
  float maxPictureWidth = 9.6f;
  float maxPictureHeight = 9.6f;
  std::size_t RetireBatch = 256;
  std::size_t AheadBatch = 512;
  std::size_t AheadFrames = 40;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Takes finished pictures apart a batch of blocks at a time.
  void OnFrame() override;

 private:
  // The picture's place in the sequence for an art level (its remainder, never negative).
  std::int64_t PictureIndex(std::int32_t artLevel) const;
  // Takes the player's choice of their pictures again (from their file).
  void RefreshSequence();
  // The picture at a place in the sequence, with its name; nullptr when it cannot be loaded.
  std::shared_ptr<const Platform::Image> PictureAt(std::int64_t index, std::string& name) const;
  // Makes a batch of the next picture's blocks out of play, starting it on the first call.
  void BuildAhead();
  // Pixels whose alpha is not zero: the blocks a whole picture has.
  static std::size_t CountOpaquePixels(const Platform::Image& image);
  // Destroys the previous picture's "PixelBlocks" once none of its blocks is in play, so a long
  // session does not pile up one parent and hundreds of inactive blocks per completed picture. A
  // picture of more than RetireBatch blocks is put out of play and goes over the next frames.
  void ReleaseFinishedPicture();
  // True when no block of the picture is in play.
  static bool IsFinished(const Platform::SceneObject& picture);
  // Destroys up to RetireBatch of the picture's blocks, last first (their parent's child list
  // shrinks from its end); destroys the picture itself once it has none left.
  void RetireSome(Platform::SceneObject& picture) const;

  std::vector<PlayerPictures::Picture> _playerPictures;
  std::vector<std::size_t> _playerOn;  // indexes into _playerPictures, in playing order
  Platform::Ref<Platform::SceneObject> _lastPicture;
  bool _lastFinished = false;  // the last picture was seen with no block in play
  // Finished pictures being taken apart over several frames.
  std::vector<Platform::Ref<Platform::SceneObject>> _retiring;
  // The last picture was completed: its blocks may go as soon as the last of them leaves play.
  bool _completed = false;
  // The next picture, made while the balls wait for it; _aheadTried once it was started (or could
  // not be) for this wait.
  std::unique_ptr<PictureBuild> _ahead;
  std::size_t _aheadPerFrame = 0;
  bool _aheadTried = false;
};
