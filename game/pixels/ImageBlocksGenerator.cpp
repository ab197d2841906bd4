#include "game/pixels/ImageBlocksGenerator.h"

#include "game/data/GameDataManager.h"
#include "game/detail/NumberText.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PictureProgress.h"
#include "game/pixels/PixelBlock.h"
#include "platform/core/Random.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;
using Platform::Vector3;

void ImageBlocksGenerator::OnEnable() {
  EventRegister::KVEventStartListening<GameEvent>(this);
}

void ImageBlocksGenerator::OnDisable() {
  EventRegister::KVEventStopListening<GameEvent>(this);
}

void ImageBlocksGenerator::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::ArtComplete) {
    _completed = true;
    return;
  }
  if (gameEvent.EventType != GameEventTypes::LevelStart && gameEvent.EventType != GameEventTypes::LoadNewArt)
    return;
  if (ImageNames.empty()) {
    Platform::Log::Error("[ImageBlocksGenerator] ImageNames is empty; no picture to build");
    return;
  }
  if (!BlockPrefab) {
    Platform::Log::Error("[ImageBlocksGenerator] No block template is set; no picture built");
    return;
  }
  const auto count = static_cast<std::int64_t>(ImageNames.size());
  const std::int32_t artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
  // A run's first picture resumes where the last run left it; every later one starts whole.
  std::optional<PictureProgress> saved;
  if (gameEvent.EventType == GameEventTypes::LevelStart) saved = PictureProgress::Load();
  std::int64_t index = artLevel % count;
  if (index < 0) index += count;
  // A picture that cannot be loaded, or has no opaque pixel, would leave a goal that is never
  // reached: it is reported and the next name in the list is built instead.
  for (std::int64_t tried = 0; tried < count; ++tried) {
    const std::string& name = ImageNames[static_cast<std::size_t>((index + tried) % count)];
    std::shared_ptr<Platform::Image> image = Platform::Resources::LoadImage("pixel images/" + name);
    if (!image) {
      // Resources has logged why.
      Platform::Log::Error("[ImageBlocksGenerator] Picture '" + name +
                           "' could not be loaded; trying the next");
      continue;
    }
    ReleaseFinishedPicture();
    _resume = nullptr;
    if (saved && saved->Resumes(artLevel, name, CountOpaquePixels(*image))) _resume = &saved->hitPoints;
    Platform::SceneObject* picture = GenerateFromImage(*BlockPrefab, *image, Vector3::Zero());
    const std::int32_t broken = _resume != nullptr ? saved->Broken() : 0;
    _resume = nullptr;
    if (NumberOfBlocks == 0) {
      Platform::Log::Error("[ImageBlocksGenerator] Picture '" + name +
                           "' has no opaque pixel; trying the next");
      if (picture != nullptr) GetSceneObject().GetEngine().Destroy(*picture);
      continue;
    }
    _lastPicture = picture;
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
      if (IsFinished(*picture)) RetireSome(*picture);
    } else {
      _completed = false;
    }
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
  NumberOfBlocks = 0;
  const Platform::SceneObject& prefab = blockPrefab.GetRoot();
  const auto* prefabRenderer = prefab.GetComponentInChildren<Platform::MeshRenderer>(true);
  if (prefabRenderer == nullptr) {
    Platform::Log::Error("[ImageBlocksGenerator] The block template '" + blockPrefab.GetName() +
                         "' has no mesh renderer to size the grid by");
    return nullptr;
  }
  const Vector3 size = prefabRenderer->GetBounds().Size();
  const float bx = size.x;
  const float by = size.y;
  const int w = image.Width();
  const int h = image.Height();
  Platform::Log::Information(GameDetail::ShortestText(by) + " " + GameDetail::ShortestText(bx));
  Platform::Log::Information("h : " + std::to_string(h) + " r: " + std::to_string(w));

  Platform::Engine& engine = GetSceneObject().GetEngine();
  Platform::SceneObject& parent = engine.CreateSceneObject("PixelBlocks");
  if (h < 1) return &parent;

  const float x0 = position.x - bx * static_cast<float>(w / 2);
  const float y0 = position.y - by * static_cast<float>(h / 2);
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      // Pixel (0, 0) is the bottom-left corner: row 0 is the bottom of the picture.
      const Platform::Color colour = image.GetPixel(j, i);
      if (colour.a == 0.0f) continue;
      const std::int32_t pixelIndex = NumberOfBlocks++;
      // A resumed picture leaves its broken blocks out; they count towards the goal as broken.
      std::int32_t startHealth = 0;
      if (_resume != nullptr) {
        startHealth = (*_resume)[static_cast<std::size_t>(pixelIndex)];
        if (startHealth == 0) continue;
      }
      const Vector3 at{x0 + static_cast<float>(j) * bx, y0 + static_cast<float>(i) * by, 0.0f};
      Platform::SceneObject& block = engine.Instantiate(prefab, at, Platform::Quaternion::Identity());
      if (auto* pixel = block.GetComponent<PixelBlock>()) {
        pixel->SetColor(colour);
        pixel->PixelIndex = pixelIndex;
        pixel->StartHealth = startHealth;
      }
      RandomizePosition(block, -0.1f, 0.1f);
      block.GetTransform().SetParent(&parent.GetTransform(), true);
    }
  }
  return &parent;
}

std::size_t ImageBlocksGenerator::CountOpaquePixels(const Platform::Image& image) {
  std::size_t opaque = 0;
  for (int i = 0; i < image.Height(); ++i)
    for (int j = 0; j < image.Width(); ++j)
      if (image.GetPixel(j, i).a != 0.0f) ++opaque;
  return opaque;
}

void ImageBlocksGenerator::RandomizePosition(Platform::SceneObject& block, float minZ, float maxZ) {
  auto* renderer = block.GetComponentInChildren<Platform::MeshRenderer>(true);
  if (renderer == nullptr) return;
  Platform::Transform& visible = renderer->GetTransform();
  const Vector3 p = visible.GetPosition();
  visible.SetPosition({p.x, p.y, Platform::Random::Range(minZ, maxZ)});
}

void ImageBlocksGenerator::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("GenerateImage", GenerateImage);
  visitor.Field("BlockPrefab", BlockPrefab);
  visitor.Field("NumberOfBlocks", NumberOfBlocks);
  visitor.Field("ImageNames", ImageNames);
}
