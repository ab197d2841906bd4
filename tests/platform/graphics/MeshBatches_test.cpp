// Mesh renderers keep their instances in batches from frame to frame: a frame visits only the
// renderers that changed, a renderer that stops being drawn leaves its batch at once (no entry
// outlives it, even destroyed mid-frame), and a device that keeps its own copy of a batch is told
// exactly which slots to update in place.

#include "platform/graphics/MeshBatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Keeps its own copy of every batch it draws, as the GL device does: applies the logged slots when
// its copy holds the batch's previous state, else reloads all of it; counts both.
class CopyingDevice final : public RenderDevice {
 public:
  struct Copy {
    std::vector<MeshInstance> instances;
    std::uint64_t version = 0;
    bool loaded = false;
  };
  std::map<std::uint64_t, Copy> copies;
  int reloads = 0;
  std::vector<std::uint32_t> lastSlots;  // slots applied in place by the last batch draw

  bool IsNull() const override { return true; }
  std::string Describe() const override { return "copying"; }
  SurfaceSize GetSurfaceSize() const override { return {64, 64}; }
  void BeginFrame(const FrameSetup&) override { _stats = {}; }
  void DrawMeshes(MeshKind, Shading, std::span<const MeshInstance> instances, bool) override {
    if (instances.empty()) return;
    ++_stats.drawCalls;
    _stats.meshInstances += static_cast<int>(instances.size());
  }
  void DrawMeshBatch(const MeshBatch& batch) override {
    Copy& copy = copies[batch.Serial()];
    std::span<const std::uint32_t> slots;
    lastSlots.clear();
    copy.instances.resize(batch.Size());
    if (!copy.loaded || !batch.ChangedSince(copy.version, slots)) {
      ++reloads;
      std::copy(batch.Instances().begin(), batch.Instances().end(), copy.instances.begin());
    } else {
      for (std::uint32_t s : slots) {
        if (s >= batch.Size()) continue;
        copy.instances[s] = batch.Instances()[s];
        lastSlots.push_back(s);
      }
    }
    copy.version = batch.Version();
    copy.loaded = true;
    ++_stats.drawCalls;
    _stats.meshInstances += static_cast<int>(batch.Size());
  }
  void DrawSprites(SpriteSpace, TextureId, std::span<const SpriteVertex>) override {}
  void EndFrame() override {}
  TextureId CreateTexture(int, int, int, const std::uint8_t*, bool) override { return 1; }
  void DestroyTexture(TextureId) override {}
  bool ReadFrame(FrameCapture& out) override {
    out = {};
    return false;
  }
  // The colours this device would draw, red channel, sorted (order inside a batch is free).
  std::vector<float> Reds() const {
    std::vector<float> reds;
    for (const auto& [serial, copy] : copies)
      for (const MeshInstance& i : copy.instances) reds.push_back(i.color[0]);
    std::sort(reds.begin(), reds.end());
    return reds;
  }
};

struct Field {
  Engine engine;
  CopyingDevice* device;
  RenderSystem* render;
  std::vector<MeshRenderer*> blocks;
  SceneObject* picture;

  explicit Field(int count) {
    auto owned = std::make_unique<CopyingDevice>();
    device = owned.get();
    render = &engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(owned)));
    SceneObject& camera = engine.CreateSceneObject("Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.AddComponent<Camera>();
    picture = &engine.CreateSceneObject("Picture");
    for (int i = 0; i < count; ++i) {
      SceneObject& block = engine.CreateSceneObject("Block");
      block.GetTransform().SetParent(&picture->GetTransform(), false);
      block.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
      MeshRenderer& r = block.AddComponent<MeshRenderer>();
      r.GetMaterial().SetMainColor(Color(static_cast<float>(i) / 100.0f, 0.5f, 0.5f));
      blocks.push_back(&r);
    }
  }
  std::vector<float> ExpectedReds() const {
    std::vector<float> reds;
    for (MeshRenderer* r : blocks) {
      if (r != nullptr && r->IsActiveAndEnabled()) reds.push_back(r->GetMaterial().GetMainColor().r);
    }
    std::sort(reds.begin(), reds.end());
    return reds;
  }
};

TEST(MeshBatches, ABlockThatDiesLeavesAtOnceAndTheDeviceUpdatesOnlyTheSlotThatMoved) {
  LogCapture quiet;
  Field f(10);
  f.engine.RunFrame();
  EXPECT_EQ(f.device->reloads, 1);
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 10u);
  EXPECT_EQ(MeshBatches::Get().PendingCount(), 0u) << "a frame leaves nothing to refresh";

  f.engine.RunFrame();
  EXPECT_TRUE(f.device->lastSlots.empty()) << "a frame in which nothing changed uploads nothing";

  f.blocks[3]->GetSceneObject().SetActive(false);  // a block's death
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 9u) << "out of its batch at once";
  f.blocks[7]->GetMaterial().SetMainColor(Color(0.9f, 0.1f, 0.1f));  // a hit's flicker
  f.engine.RunFrame();
  EXPECT_EQ(f.device->reloads, 1) << "no reload: the device's copy was updated in place";
  std::vector<std::uint32_t> slots = f.device->lastSlots;
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  EXPECT_EQ(slots.size(), 2u) << "the dead block's slot (the last moved into it) and the hit one's";
  EXPECT_EQ(f.device->Reds(), f.ExpectedReds());

  f.picture->GetTransform().SetLocalPosition({0, 1, 0});  // the whole picture moves
  EXPECT_EQ(MeshBatches::Get().PendingCount(), 9u) << "every live block under it, none other";
  f.engine.RunFrame();
  EXPECT_EQ(f.device->Reds(), f.ExpectedReds());
}

// A component destroys drawn objects in the middle of a frame; the frame's drawing finds none of them.
struct Destroyer : Component {
  std::vector<SceneObject*> victims;
  void OnFrame() override {
    for (SceneObject* v : victims) GetSceneObject().GetEngine().Destroy(*v);
    victims.clear();
  }
};

TEST(MeshBatches, RenderersDestroyedOrDisabledMidFrameLeaveNoEntryAndComeBackWhenEnabled) {
  LogCapture quiet;
  Field f(6);
  f.engine.RunFrame();
  Destroyer& destroyer = f.engine.CreateSceneObject("Destroyer").AddComponent<Destroyer>();
  destroyer.victims = {&f.blocks[0]->GetSceneObject(), &f.blocks[5]->GetSceneObject()};
  f.blocks[2]->GetMaterial().SetMainColor(Color(0.7f, 0, 0));  // pending when it is destroyed
  destroyer.victims.push_back(&f.blocks[2]->GetSceneObject());
  f.blocks[0] = f.blocks[2] = f.blocks[5] = nullptr;
  f.blocks[1]->SetEnabled(false);
  f.engine.RunFrame();
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 2u);
  EXPECT_EQ(f.device->Reds(), f.ExpectedReds());

  f.blocks[1]->SetEnabled(true);
  f.blocks[4]->SetMesh(MeshKind::Sphere);  // moves to the spheres' batch
  f.engine.RunFrame();
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 3u);
  EXPECT_EQ(f.render->Stats().meshInstances, 3);
}

// Headless play draws nothing, so nothing collects the renderers' changes: the list of renderers to
// refresh must not grow with every picture built and broken.
TEST(MeshBatches, WithNothingDrawingTheChangesHeldStayWithinTheRenderersAlive) {
  LogCapture quiet;
  Engine engine;
  for (int picture = 0; picture < 50; ++picture) {
    std::vector<SceneObject*> blocks;
    for (int i = 0; i < 40; ++i) {
      SceneObject& block = engine.CreateSceneObject("Block");
      block.AddComponent<MeshRenderer>();
      blocks.push_back(&block);
    }
    engine.RunFrame();
    for (SceneObject* block : blocks) engine.Destroy(*block);
    engine.RunFrame();
  }
  EXPECT_EQ(MeshBatches::Get().PendingCount(), 0u);
  EXPECT_EQ(MeshBatches::Get().PendingListSize(), 0u);
}

TEST(MeshBatches, TranslucentRenderersAreQueuedEachFrameAndReturnToTheirBatchWhenOpaque) {
  LogCapture quiet;
  Field f(3);
  f.blocks[1]->GetMaterial().SetMainColor(Color(1, 1, 1, 0.5f));
  f.engine.RunFrame();
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 2u);
  EXPECT_EQ(MeshBatches::Get().TranslucentCount(), 1u);
  f.blocks[1]->GetMaterial().SetMainColor(Color(1, 1, 1, 1));
  f.engine.RunFrame();
  EXPECT_EQ(MeshBatches::Get().BatchedCount(f.engine), 3u);
  EXPECT_EQ(MeshBatches::Get().TranslucentCount(), 0u);
}

TEST(MeshBatches, ARendererGivenAnotherMaterialDrawsItAndNoLongerHearsTheOldOne) {
  LogCapture quiet;
  Field f(2);
  auto old = std::make_shared<Material>();
  old->SetMainColor(Color(0.3f, 0, 0));
  f.blocks[0]->SetMaterial(old);
  f.engine.RunFrame();
  auto replacement = std::make_shared<Material>();
  replacement->SetMainColor(Color(0.6f, 0, 0));
  f.blocks[0]->SetMaterial(replacement);
  f.blocks[1]->SetSharedMaterial(std::make_shared<Material>());  // its own instance goes away
  f.blocks[1]->GetMaterial().SetMainColor(Color(0.8f, 0, 0));
  f.engine.RunFrame();
  old->SetMainColor(Color(0.1f, 0, 0));
  EXPECT_EQ(MeshBatches::Get().PendingCount(), 0u) << "the old material is not listened to";
  replacement->SetMainColor(Color(0.7f, 0, 0));
  f.engine.RunFrame();
  EXPECT_EQ(f.device->Reds(), (std::vector<float>{0.7f, 0.8f}));
}

TEST(MeshBatches, TheCameraCullsBatchesByLayerAndARendererFollowsItsObjectsLayer) {
  LogCapture quiet;
  Field f(3);
  f.engine.FindSceneObject("Camera")->GetComponent<Camera>()->cullingMask = ~(1u << 5);
  f.blocks[0]->GetSceneObject().SetLayer(5);
  f.engine.RunFrame();
  EXPECT_EQ(f.render->Stats().meshInstances, 2) << "the block on a culled layer is not drawn";
  f.blocks[0]->GetSceneObject().SetLayer(6);
  f.engine.RunFrame();
  EXPECT_EQ(f.render->Stats().meshInstances, 3);
}

}  // namespace
}  // namespace Platform
