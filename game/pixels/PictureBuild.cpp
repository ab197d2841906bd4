/*
 * Turns the non-transparent pixels of an image into a grid of cloned blocks under an inactive
 * parent, in batches that can be spread over several calls. The constructor measures the
 * template's renderer and fixes the cell size and the bottom-left origin; FitWithin may shrink
 * both, but only before Step has moved past the first pixel. Step resumes from the cursor
 * _nextPixel, and Finish runs whatever remains and activates the parent. _finished ends the
 * build's ownership, so the destructor then leaves the parent alone.
 */
#include "game/pixels/PictureBuild.h"

#include <algorithm>

#include "game/detail/NumberText.h"
#include "game/pixels/PixelBlock.h"
#include "platform/core/Random.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/resources/Image.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

using Platform::Vector3;

PictureBuild::PictureBuild(Platform::Engine& engine, std::shared_ptr<const Platform::Template> blockPrefab,
                           std::shared_ptr<const Platform::Image> image, Vector3 position,
                           const std::vector<std::int32_t>* resume)
    : _engine(&engine), _prefab(std::move(blockPrefab)), _image(std::move(image)), _resume(resume) {
  const Platform::SceneObject& prefab = _prefab->GetRoot();
  const auto* prefabRenderer = prefab.GetComponentInChildren<Platform::MeshRenderer>(true);
  // Returning here leaves _parent empty, which Step and Finish read as a build with nothing to do.
  if (prefabRenderer == nullptr) {
    Platform::Log::Error("[ImageBlocksGenerator] The block template '" + _prefab->GetName() +
                         "' has no mesh renderer to size the grid by");
    return;
  }
  const Vector3 size = prefabRenderer->GetBounds().Size();
  _bx = size.x;
  _by = size.y;
  const int w = _image->Width();
  const int h = _image->Height();
  Platform::Log::Information(GameDetail::ShortestText(_by) + " " + GameDetail::ShortestText(_bx));
  Platform::Log::Information("h : " + std::to_string(h) + " r: " + std::to_string(w));
  // The halving is integer division, so column w / 2 is centred on position.x: with 5 columns two
  // cells lie on each side, with 4 there are two to the left and one to the right.
  _x0 = position.x - _bx * static_cast<float>(w / 2);
  _y0 = position.y - _by * static_cast<float>(h / 2);
  Platform::SceneObject& parent = engine.CreateSceneObject("PixelBlocks");
  // Out of play while it is built: its blocks join the physics, the drawing and the game's
  // progress all at once, when the picture is finished.
  parent.SetActive(false);
  _parent = parent;
}

void PictureBuild::FitWithin(float width, float height) {
  // A cell without size would make the divisions below meaningless, and once pixels are consumed,
  // placed blocks would no longer match the grid.
  if (_bx <= 0.0f || _by <= 0.0f || _nextPixel > 0) return;
  const float w = _bx * static_cast<float>(_image->Width());
  const float h = _by * static_cast<float>(_image->Height());
  // The 1.0 keeps the picture from growing. A 20 by 10 picture in a 10 by 10 space gives min(1,
  // 0.5, 1) = 0.5.
  const float scale = std::min({1.0f, width / w, height / h});
  if (!(scale > 0.0f) || scale >= 1.0f) return;
  // Recovers the centre with the same integer halving as the constructor, so the middle cell stays
  // put while the others close in on it.
  const float centreX = _x0 + _bx * static_cast<float>(_image->Width() / 2);
  const float centreY = _y0 + _by * static_cast<float>(_image->Height() / 2);
  _scale = scale;
  _bx *= scale;
  _by *= scale;
  _x0 = centreX - _bx * static_cast<float>(_image->Width() / 2);
  _y0 = centreY - _by * static_cast<float>(_image->Height() / 2);
}

PictureBuild::~PictureBuild() {
  if (_finished) return;
  if (Platform::SceneObject* parent = _parent.Get()) _engine->Destroy(*parent);
}

bool PictureBuild::Step(std::size_t maxBlocks) {
  Platform::SceneObject* parent = _parent.Get();
  if (parent == nullptr || _finished) return true;
  const int w = _image->Width();
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(_image->Height());
  const Platform::SceneObject& prefab = _prefab->GetRoot();
  // Only cloned blocks count against maxBlocks; transparent and broken pixels advance the cursor
  // for free.
  for (std::size_t made = 0; _nextPixel < pixels && made < maxBlocks; ++_nextPixel) {
    // With w = 4, pixel 6 is row 1, column 2.
    const int i = static_cast<int>(_nextPixel / static_cast<std::size_t>(w));
    const int j = static_cast<int>(_nextPixel % static_cast<std::size_t>(w));
    // Pixel (0, 0) is the bottom-left corner: row 0 is the bottom of the picture.
    const Platform::Color colour = _image->GetPixel(j, i);
    if (colour.a == 0.0f) continue;
    // Numbered before the broken check, so indices match the saved hit point order even where
    // blocks are left out. A resumed list therefore needs an entry for each non-transparent pixel.
    const std::int32_t pixelIndex = _blocks++;
    // A resumed picture leaves its broken blocks out; they count towards the goal as broken.
    std::int32_t startHealth = 0;
    if (_resume != nullptr) {
      startHealth = (*_resume)[static_cast<std::size_t>(pixelIndex)];
      if (startHealth == 0) continue;
    }
    const Vector3 at{_x0 + static_cast<float>(j) * _bx, _y0 + static_cast<float>(i) * _by, 0.0f};
    Platform::SceneObject& block =
        _engine->Instantiate(prefab, at, Platform::Quaternion::Identity(), &parent->GetTransform());
    // Multiplies the template's own scale, so a template that isn't at scale 1 keeps its
    // proportions.
    if (_scale != 1.0f) block.GetTransform().SetLocalScale(prefab.GetTransform().GetLocalScale() * _scale);
    if (auto* pixel = block.GetComponent<PixelBlock>()) {
      pixel->SetColor(colour);
      pixel->PixelIndex = pixelIndex;
      pixel->StartHealth = startHealth;
    }
    RandomizePosition(block, -0.1f, 0.1f);
    ++made;
  }
  return _nextPixel >= pixels;
}

Platform::SceneObject* PictureBuild::Finish() {
  Platform::SceneObject* parent = _parent.Get();
  if (parent == nullptr || _finished) return nullptr;
  // The largest size_t lifts the batch limit. This has to run before _finished is set, because
  // Step returns at once on a finished build.
  Step(static_cast<std::size_t>(-1));
  _finished = true;
  parent->SetActive(true);
  return parent;
}

void PictureBuild::RandomizePosition(Platform::SceneObject& block, float minZ, float maxZ) {
  auto* renderer = block.GetComponentInChildren<Platform::MeshRenderer>(true);
  if (renderer == nullptr) return;
  Platform::Transform& visible = renderer->GetTransform();
  const Vector3 p = visible.GetPosition();
  visible.SetPosition({p.x, p.y, Platform::Random::Range(minZ, maxZ)});
}
