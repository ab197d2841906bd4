#pragma once
// PictureBuild: the blocks of one picture cloned a batch at a time under a "PixelBlocks" parent that
// stays out of play until the picture is finished. A large picture can so be made over the frames
// the balls wait between two pictures and enter play in one step; a small one is made and finished
// at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Platform {
class Engine;
class Image;
class SceneObject;
class Template;
}  // namespace Platform

class PictureBuild {
 public:
  /// Starts a picture of image around position (its z is not used): logs the block size and the
  /// picture size, then creates the "PixelBlocks" parent out of play. Nothing is built, and
  /// IsValid is false, when the template has no mesh renderer to size the grid by (logged).
  /// resume, when given, holds the saved hit points per block; a block whose entry is 0 is left
  /// out but counted. It must outlive the build.
  PictureBuild(Platform::Engine& engine, std::shared_ptr<const Platform::Template> blockPrefab,
               std::shared_ptr<const Platform::Image> image, Platform::Vector3 position,
               const std::vector<std::int32_t>* resume = nullptr);
  PictureBuild(const PictureBuild&) = delete;
  PictureBuild& operator=(const PictureBuild&) = delete;
  /// Destroys the parent and its blocks unless the picture was finished or left to its scene.
  ~PictureBuild();
  /// Leaves the parent to its scene, which goes with it (no destruction is asked for).
  void LeaveToScene() { _finished = true; }

  /// False when the template could not be used; the build then does nothing.
  bool IsValid() const { return _parent.Get() != nullptr || _finished; }
  /// Clones up to maxBlocks more blocks; true once every pixel has been gone through.
  bool Step(std::size_t maxBlocks);
  /// Shrinks the blocks (and their spacing) so the whole picture fits within `size` world units,
  /// about the same centre; a picture that fits already is left as it is. Before the first Step.
  void FitWithin(float width, float height);
  /// Builds what is left, puts the parent in play and hands it over (the build no longer owns
  /// it). nullptr when the build is not valid.
  Platform::SceneObject* Finish();

  /// Blocks the picture has, the resumed picture's broken ones included, counted so far.
  std::int32_t BlockCount() const { return _blocks; }
  const Platform::Template* Prefab() const { return _prefab.get(); }
  const Platform::Image* Picture() const { return _image.get(); }

  /// Gives the first renderer's object on block a random depth in minZ..maxZ.
  static void RandomizePosition(Platform::SceneObject& block, float minZ, float maxZ);

 private:
  Platform::Engine* _engine;
  std::shared_ptr<const Platform::Template> _prefab;
  std::shared_ptr<const Platform::Image> _image;
  const std::vector<std::int32_t>* _resume;
  Platform::Ref<Platform::SceneObject> _parent;
  float _x0 = 0.0f;
  float _y0 = 0.0f;
  float _bx = 0.0f;
  float _by = 0.0f;
  float _scale = 1.0f;
  std::size_t _nextPixel = 0;  // row by row from the bottom, left to right
  std::int32_t _blocks = 0;
  bool _finished = false;
};
