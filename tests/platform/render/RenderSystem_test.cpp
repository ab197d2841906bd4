// The render subsystem drawing a scene: mesh renderers with their own material colours through the
// main camera, world labels and the user interface on top, in real pixels offscreen; and the
// batching of a full game frame, counted on the null device.

#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/graphics/BarRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/support/GlTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

constexpr int Width = 160;
constexpr int Height = 120;

int Off(std::array<std::uint8_t, 4> pixel, int r, int g, int b) {
  return std::max({std::abs(pixel[0] - r), std::abs(pixel[1] - g), std::abs(pixel[2] - b)});
}

// A render subsystem on an offscreen window with exact pixels, or null when GL is not available.
// The caller keeps the window, declared before the engine so it outlives the device drawing into it.
RenderSystem* OpenOffscreen(Engine& engine, std::unique_ptr<Window>& window) {
  window = Testing::OpenOffscreenWindow(Width, Height);
  if (!window) return nullptr;
  auto device = GlRenderDevice::Create(*window, {.samples = 1});
  if (!device) return nullptr;
  return &engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(device)));
}

SceneObject& AddCamera(Engine& engine, bool orthographic) {
  SceneObject& o = engine.CreateSceneObject("Main Camera");
  o.SetTag(Camera::MainCameraTag);
  o.GetTransform().SetPosition({0, 0, -10});
  Camera& camera = o.AddComponent<Camera>();
  camera.projection = orthographic ? Camera::Projection::Orthographic : Camera::Projection::Perspective;
  camera.orthographicSize = 5;
  camera.backgroundColor = Color(0.1f, 0.1f, 0.1f);
  return o;
}

MeshRenderer& AddMesh(Engine& engine, MeshKind kind, Vector3 position, float scale, Color color,
                      const std::shared_ptr<Material>& shared) {
  SceneObject& o = engine.CreateSceneObject("Mesh");
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(Vector3::One() * scale);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetMesh(kind);
  r.SetSharedMaterial(shared);
  r.GetMaterial().SetMainColor(color);  // each renderer its own instance
  return r;
}

TEST(RenderSystemFrame, DrawsTheScenesRenderersThroughTheMainCameraAndTheUiOnTop) {
  std::unique_ptr<Window> window;
  Engine engine;
  LogCapture quiet;
  RenderSystem* opened = OpenOffscreen(engine, window);
  if (opened == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
  RenderSystem& render = *opened;
  UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());

  AddCamera(engine, true);
  auto unlit = std::make_shared<Material>();
  unlit->SetShader("unlit");
  AddMesh(engine, MeshKind::Cube, {-4, 2, 0}, 2, Color(0.9f, 0.2f, 0.2f), unlit);
  AddMesh(engine, MeshKind::Cube, {4, 2, 0}, 2, Color(0.2f, 0.8f, 0.3f), unlit);
  MeshRenderer& hidden = AddMesh(engine, MeshKind::Cube, {0, 2, 0}, 2, Color(1, 1, 1), unlit);
  hidden.GetSceneObject().SetActive(false);
  AddMesh(engine, MeshKind::Sphere, {0, -2, 0}, 3, Color(1.0f, 0.85f, 0.2f), std::make_shared<Material>());

  SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.AddComponent<Canvas>().referenceResolution = {Width, Height};
  canvas.AddComponent<UiRect>();
  SceneObject& panel = engine.CreateSceneObject("Panel");
  panel.GetTransform().SetParent(&canvas.GetTransform(), false);
  panel.AddComponent<UiRect>().AnchorAt({0, 0}, {4, 4}, {30, 20});
  panel.AddComponent<UiImage>().color = Color(0.2f, 0.4f, 1.0f);
  engine.RunFrame();

  EXPECT_EQ(ui.GetScreenSize().x, Width);
  FrameCapture frame;
  ASSERT_TRUE(render.GetDevice().ReadFrame(frame));
  render.SaveScreenshot((std::filesystem::temp_directory_path() / "zv_render_system.png").string());
  // 12 pixels per world unit, centre at (80, 60).
  EXPECT_LE(Off(frame.At(80 - 48, 60 - 24), 230, 51, 51), 2);
  EXPECT_LE(Off(frame.At(80 + 48, 60 - 24), 51, 204, 77), 2);
  const auto gap = frame.At(80 - 24, 60 - 24);  // background between two cubes, same row
  EXPECT_LE(Off(frame.At(80, 60 - 24), gap[0], gap[1], gap[2]), 1) << "an inactive object is not drawn";
  EXPECT_LT(gap[0], 50);
  const auto sphere = frame.At(80, 60 + 24);
  EXPECT_GT(sphere[0], 150);
  EXPECT_LT(sphere[2], sphere[1] / 2);
  EXPECT_LE(Off(frame.At(15, Height - 10), 51, 102, 255), 2) << "the panel, bottom-left";
  EXPECT_LE(Off(frame.At(150, 110), 26, 26, 26), 3) << "background at the bottom is the camera's colour";
}

// The GL device keeps the blocks' instances from frame to frame and updates them in place: a block
// that dies (the last one moving into its slot) and a block that changes colour show so on the next
// frame, and every other block stays where and as it was.
TEST(RenderSystemFrame, BlocksThatDieOrChangeColourAreUpdatedInPlace) {
  std::unique_ptr<Window> window;
  Engine engine;
  LogCapture quiet;
  RenderSystem* opened = OpenOffscreen(engine, window);
  if (opened == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
  RenderSystem& render = *opened;
  AddCamera(engine, true);
  auto unlit = std::make_shared<Material>();
  unlit->SetShader("unlit");
  const Color colors[4] = {Color(0.9f, 0.2f, 0.2f), Color(0.2f, 0.8f, 0.3f), Color(0.2f, 0.3f, 0.9f),
                           Color(0.9f, 0.9f, 0.2f)};
  std::vector<MeshRenderer*> blocks;
  for (int i = 0; i < 4; ++i)
    blocks.push_back(&AddMesh(engine, MeshKind::Cube, {-4.5f + 3.0f * i, 0, 0}, 2, colors[i], unlit));
  engine.RunFrame();
  FrameCapture frame;
  ASSERT_TRUE(render.GetDevice().ReadFrame(frame));
  auto at = [&](int block) { return frame.At(80 + static_cast<int>((-4.5f + 3.0f * block) * 12), 60); };
  EXPECT_LE(Off(at(0), 230, 51, 51), 2);
  EXPECT_LE(Off(at(3), 230, 230, 51), 2);

  blocks[1]->GetSceneObject().SetActive(false);           // dies: the last block moves into its slot
  blocks[2]->GetMaterial().SetMainColor(Color(1, 1, 1));  // flickers
  engine.RunFrame();
  ASSERT_TRUE(render.GetDevice().ReadFrame(frame));
  EXPECT_LE(Off(at(0), 230, 51, 51), 2);
  const auto gap = frame.At(80 - 36, 60);  // background between the first two blocks
  EXPECT_LE(Off(at(1), gap[0], gap[1], gap[2]), 1) << "the dead block is gone";
  EXPECT_LT(gap[0], 50);
  EXPECT_LE(Off(at(2), 255, 255, 255), 2) << "the hit block shows its new colour";
  EXPECT_LE(Off(at(3), 230, 230, 51), 2) << "the block that moved slots still stands in its place";
  EXPECT_EQ(render.Stats().meshInstances, 3);
}

TEST(RenderSystemFrame, BarsFillToTheirValues) {
  std::unique_ptr<Window> window;
  Engine engine;
  LogCapture quiet;
  RenderSystem* opened = OpenOffscreen(engine, window);
  if (opened == nullptr) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
  RenderSystem& render = *opened;
  AddCamera(engine, true);
  SceneObject& o = engine.CreateSceneObject("Bar");
  o.GetTransform().SetLocalScale({10, 2, 1});  // x from -5 to 5: pixels 20..140
  BarRenderer& bar = o.AddComponent<BarRenderer>();
  bar.fillColor = Color(0, 1, 0);
  bar.fillValue = 0.5f;
  bar.bufferValue = 0.75f;
  bar.bufferColor = Color(1, 1, 1);
  bar.backColor = Color(0, 0, 0);
  engine.RunFrame();
  FrameCapture frame;
  ASSERT_TRUE(render.GetDevice().ReadFrame(frame));
  EXPECT_LE(Off(frame.At(40, 60), 0, 255, 0), 2);       // filled half
  EXPECT_LE(Off(frame.At(100, 60), 255, 255, 255), 2);  // buffer up to three quarters
  EXPECT_LE(Off(frame.At(130, 60), 0, 0, 0), 2);        // back
}

// A game frame headless: a 64 x 64 picture of blocks and 64 numbered balls with trails, and a menu.
TEST(RenderSystemBatching, AGameFrameIsAHandfulOfDrawCalls) {
  Engine engine;
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(720, 1280));
  engine.AddSubsystem(std::make_unique<UiSystem>());
  LogCapture quiet;
  AddCamera(engine, false);
  auto lit = std::make_shared<Material>();
  SceneObject& picture = engine.CreateSceneObject("PixelBlocks");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      MeshRenderer& block = AddMesh(engine, MeshKind::Cube, {(x - 32) * 0.1f, (y - 32) * 0.1f, 0}, 0.1f,
                                    Color(x / 64.0f, y / 64.0f, 0.5f), lit);
      block.GetTransform().SetParent(&picture.GetTransform(), true);
    }
  }
  for (int i = 0; i < 64; ++i) {
    MeshRenderer& ball =
        AddMesh(engine, MeshKind::Sphere, {i * 0.05f - 1.6f, -4, 0}, 0.3f, Color(1, 0.5f, 0.4f), lit);
    SceneObject& number = engine.CreateSceneObject("Number");
    number.GetTransform().SetParent(&ball.GetTransform(), false);
    number.AddComponent<TextLabel>().text = std::to_string(2 << (i % 8));
    ball.GetSceneObject().AddComponent<TrailRenderer>();
  }
  SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UiRect>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& button = engine.CreateSceneObject("Button");
    button.GetTransform().SetParent(&canvas.GetTransform(), false);
    button.AddComponent<UiRect>().AnchorAt({0.5f, 0}, {(i - 1) * 220.0f, 100}, {200, 120});
    button.AddComponent<UiImage>().cornerRadius = 24;
    SceneObject& price = engine.CreateSceneObject("Price");
    price.GetTransform().SetParent(&button.GetTransform(), false);
    price.AddComponent<UiRect>().Stretch();
    price.AddComponent<TextLabel>().text = "$10";
  }
  engine.RunFrames(3);
  EXPECT_EQ(render.Stats().meshInstances, 64 * 64 + 64);
  EXPECT_LE(render.Stats().drawCalls, 20);
  EXPECT_EQ(render.Stats().drawCalls, 4);  // blocks, balls, world sprites, screen sprites
}

}  // namespace
}  // namespace Platform
