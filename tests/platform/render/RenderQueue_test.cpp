// Frames drawn through the render queue: real pixels from an offscreen GL context, and the batching
// that keeps a full game frame to a handful of draw calls (checked on the null device as well).

#include "platform/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Screenshot.h"
#include "platform/support/GlTestSupport.h"

namespace Platform {
namespace {

constexpr int Width = 160;
constexpr int Height = 120;

Matrix4x4 At(Vector3 position, float scale) {
  return Matrix4x4::TRS(position, Quaternion::Identity(), Vector3::One() * scale);
}

// Distance between a pixel and a colour, as the largest channel difference.
int Off(std::array<std::uint8_t, 4> pixel, int r, int g, int b) {
  return std::max({std::abs(pixel[0] - r), std::abs(pixel[1] - g), std::abs(pixel[2] - b)});
}

class RenderQueueFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = Testing::OpenOffscreenWindow(Width, Height);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
    device = GlRenderDevice::Create(*window, {.samples = 1});
    ASSERT_NE(device, nullptr);
    // Orthographic camera at z = -10 seeing 10 units of height: 12 pixels per unit.
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    camera.backgroundTop = camera.backgroundBottom = Color(0.1f, 0.1f, 0.1f, 1.0f);
  }
  FrameCapture Render() {
    queue.RenderFrame(*device, camera, {}, Width, Height);
    FrameCapture capture;
    EXPECT_TRUE(device->ReadFrame(capture));
    return capture;
  }
  // Pixel (column, row from top) of a world point on the z = 0 plane.
  static std::pair<int, int> PixelOf(float x, float y) {
    return {static_cast<int>(Width / 2 + x * 12), static_cast<int>(Height / 2 - y * 12)};
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderDevice> device;
  CameraView camera;
  RenderQueue queue;
};

TEST_F(RenderQueueFrameTest, ColouredCubesSphereAndLabelShowWhereExpected) {
  queue.AddMesh(MeshKind::Cube, At({-4, 2, 0}, 2), Color(0.9f, 0.2f, 0.2f), Shading::Unlit);
  queue.AddMesh(MeshKind::Cube, At({4, 2, 0}, 2), Color(0.2f, 0.8f, 0.3f), Shading::Unlit);
  queue.AddMesh(MeshKind::Cube, At({0, 2, 0}, 2), Color(0.3f, 0.5f, 0.9f));  // lit: shaded, still blue
  queue.AddMesh(MeshKind::Sphere, At({0, -2, 0}, 3), Color(1.0f, 0.85f, 0.2f));
  TextStyle label;
  label.size = 18;
  label.color = Color::White();
  queue.AddScreenText("88", {20, 20}, label);
  const FrameCapture frame = Render();
  WritePng(frame, (std::filesystem::temp_directory_path() / "zv_render_queue_scene.png").string());

  auto [rx, ry] = PixelOf(-4, 2);
  EXPECT_LE(Off(frame.At(rx, ry), 230, 51, 51), 2);
  auto [gx, gy] = PixelOf(4, 2);
  EXPECT_LE(Off(frame.At(gx, gy), 51, 204, 77), 2);
  auto [bx, by] = PixelOf(0, 2);
  const auto blue = frame.At(bx, by);
  EXPECT_GT(blue[2], blue[0] + 40);
  EXPECT_GT(blue[2], blue[1]);
  auto [sx, sy] = PixelOf(0, -2);
  const auto yellow = frame.At(sx, sy);
  EXPECT_GT(yellow[0], 150);
  EXPECT_GT(yellow[1], 120);
  EXPECT_LT(yellow[2], yellow[1] / 2);
  // Background between the shapes and in the corners.
  for (auto [x, y] : {PixelOf(-2, 2), PixelOf(-6, -4), PixelOf(6, -4)})
    EXPECT_LE(Off(frame.At(x, y), 26, 26, 26), 2);
  // The label: some white pixels inside its box, none right of it.
  int lit = 0;
  for (int y = Height - 30; y < Height - 10; ++y) {
    for (int x = 20; x < 40; ++x) lit += frame.At(x, y)[0] > 200 ? 1 : 0;
  }
  EXPECT_GT(lit, 20);
  EXPECT_LE(Off(frame.At(60, Height - 20), 26, 26, 26), 2);
  // Unlit cubes, lit cubes, lit spheres and the label (a flat background is a clear, not a draw).
  EXPECT_EQ(device->Stats().drawCalls, 4);
}

TEST_F(RenderQueueFrameTest, NearerOpaqueMeshesHideFartherOnes) {
  queue.AddMesh(MeshKind::Cube, At({0, 0, 0}, 1), Color::Red(), Shading::Unlit);
  queue.AddMesh(MeshKind::Cube, At({0, 0, 3}, 4), Color::Blue(), Shading::Unlit);  // behind, bigger
  const FrameCapture frame = Render();
  auto [cx, cy] = PixelOf(0, 0);
  EXPECT_LE(Off(frame.At(cx, cy), 255, 0, 0), 1);
  auto [ex, ey] = PixelOf(1.5f, 0);
  EXPECT_LE(Off(frame.At(ex, ey), 0, 0, 255), 1);
}

TEST_F(RenderQueueFrameTest, TranslucentShapesBlendOverTheScene) {
  queue.AddMesh(MeshKind::Cube, At({0, 0, 5}, 6), Color(0, 0, 1), Shading::Unlit);
  queue.AddWorldShape({0, 0, 0}, {2, 2}, Color(1, 0, 0, 0.5f), 0.0f);
  queue.AddScreenRect({0, 0, 20, 20}, Color(1, 1, 1, 1), 0.0f);
  const FrameCapture frame = Render();
  auto [cx, cy] = PixelOf(0, 0);
  EXPECT_LE(Off(frame.At(cx, cy), 128, 0, 127), 3);
  EXPECT_LE(Off(frame.At(5, Height - 5), 255, 255, 255), 1);
}

TEST_F(RenderQueueFrameTest, RoundedRectanglesCutTheirCorners) {
  queue.AddScreenRect({40, 30, 80, 60}, Color(1, 1, 1, 1), 20.0f);
  const FrameCapture frame = Render();
  // Row from top of a screen y: Height - 1 - y.
  EXPECT_LE(Off(frame.At(80, Height - 1 - 60), 255, 255, 255), 1);  // centre
  EXPECT_LE(Off(frame.At(42, Height - 1 - 32), 26, 26, 26), 2);     // cut corner
  EXPECT_LE(Off(frame.At(42, Height - 1 - 60), 255, 255, 255), 1);  // straight edge
}

// A game frame: a 64 x 64 picture of blocks, 64 balls with numbers, a trail, a few floating texts,
// particles and a menu. It must stay within 20 draw calls, on the GL device and on the null twin.
void QueueGameFrame(RenderQueue& queue) {
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float jitter = static_cast<float>((x * 7 + y * 13) % 21 - 10) * 0.01f;
      queue.AddMesh(MeshKind::Cube, At({(x - 32) * 0.1f, (y - 32) * 0.1f, jitter}, 0.1f),
                    Color(0.4f + x / 160.0f, 0.5f, 0.6f + y / 200.0f));
    }
  }
  TextStyle number;
  number.size = 0.12f;
  number.outline = 0.06f;
  for (int i = 0; i < 64; ++i) {
    const Vector3 p{std::cos(i * 0.7f) * 2.5f, std::sin(i * 1.3f) * 2.5f, -0.5f};
    queue.AddMesh(MeshKind::Sphere, At(p, 0.25f), Color(0.9f, 0.5f, 0.4f));
    queue.AddWorldText(std::to_string(2 << (i % 10)), p + Vector3{0, 0, -0.13f}, number);
  }
  const Vector3 trail[4] = {{0, 0, -1}, {0.2f, 0.1f, -1}, {0.4f, 0.3f, -1}, {0.6f, 0.6f, -1}};
  const float widths[4] = {0.0f, 0.1f, 0.15f, 0.2f};
  const Color colors[4] = {Color(1, 1, 1, 0), Color(1, 1, 1, 0.3f), Color(1, 1, 1, 0.5f),
                           Color(1, 1, 1, 0.7f)};
  queue.AddWorldRibbon(trail, widths, colors, 4);
  for (int i = 0; i < 12; ++i)
    queue.AddWorldShape({i * 0.2f, 1, -0.6f}, {0.08f, 0.08f}, Color(1, 0.8f, 0.3f, 0.8f), 0.04f);
  queue.AddWorldText("$2", {1, 1, -0.7f}, number);
  TextStyle menu;
  for (int i = 0; i < 3; ++i) {
    queue.AddScreenRect({10.0f + i * 60, 10, 50, 30}, Color(0.3f, 0.6f, 0.9f), 8);
    queue.AddScreenText("$10", {35.0f + i * 60, 25}, menu);
  }
  queue.AddScreenText("1234", {80, 110}, menu);
}

TEST_F(RenderQueueFrameTest, AGameFrameStaysWithinTwentyDrawCalls) {
  QueueGameFrame(queue);
  Render();
  EXPECT_LE(device->Stats().drawCalls, 20);
  EXPECT_EQ(device->Stats().meshInstances, 64 * 64 + 64);
}

// Spheres small on screen are drawn with the sphere of a quarter of the triangles, and still show.
// Opaque spheres reach the GL device as camera-facing quads shaded as spheres: two triangles each,
// near or far, round to their silhouette and lit from the frame's light.
TEST_F(RenderQueueFrameTest, OpaqueSpheresAreDrawnAsQuadsShadedAsSpheres) {
  camera.orthographic = false;
  camera.fieldOfView = 60.0f;  // a unit sphere d units away stands 104 / d pixels across
  queue.AddMesh(MeshKind::Sphere, At({-1.0f, 0, -6}, 1), Color(0.9f, 0.2f, 0.2f));  // 26 pixels
  queue.AddMesh(MeshKind::Sphere, At({2.0f, 0, 10}, 1), Color(0.2f, 0.9f, 0.2f));   // 5 pixels
  const FrameCapture frame = Render();
  EXPECT_EQ(device->Stats().meshInstances, 2);
  EXPECT_EQ(device->Stats().triangles, 2 + 2);
  const auto at = [&](Vector3 world, float dx, float dy) {
    const Vector3 p = camera.WorldToScreenPoint(world, Width, Height);
    return frame.At(static_cast<int>(p.x + dx), Height - 1 - static_cast<int>(p.y + dy));
  };
  EXPECT_GT(at({2.0f, 0, 10}, 0, 0)[1], 120) << "the far sphere is drawn";
  const Vector3 near{-1.0f, 0, -6};
  const float radius = 13.0f;

  for (const auto& [dx, dy] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
    EXPECT_GT(at(near, dx * radius * 0.8f, dy * radius * 0.8f)[0], 60)
        << "inside the silhouette at " << dx << ", " << dy;
    EXPECT_LT(at(near, dx * radius * 1.3f, dy * radius * 1.3f)[0], 60) << "outside at " << dx << ", " << dy;
  }
  EXPECT_NE(at(near, -0.5f * radius, 0.5f * radius)[0], at(near, 0.5f * radius, -0.5f * radius)[0])
      << "lit from one side, not flat";
}

TEST(RenderQueueBatching, TheNullDeviceCountsTheSameDrawCalls) {
  RenderQueue queue;
  QueueGameFrame(queue);
  NullRenderDevice device;
  queue.RenderFrame(device, CameraView{}, {}, Width, Height);
  // Lit cubes, lit spheres, world sprites (one font run), screen sprites (one run).
  EXPECT_EQ(device.Stats().drawCalls, 4);
  EXPECT_EQ(device.Stats().meshInstances, 64 * 64 + 64);
  FrameCapture capture;
  EXPECT_FALSE(device.ReadFrame(capture));
}

}  // namespace
}  // namespace Platform
