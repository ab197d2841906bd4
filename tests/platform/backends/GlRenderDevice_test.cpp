// The GL backend drawing for real into an offscreen frame (Mesa, no display server needed).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/backends/GlRenderDevice.h"
#include "platform/render/Screenshot.h"
#include "platform/support/GlTestSupport.h"
#include "platform/backends/Window.h"

namespace Platform {
namespace {

// Each test draws into a 96 by 64 frame and checks the pixels it reads back.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = Testing::OpenOffscreenWindow(96, 64);
    // Skipping in SetUp also keeps the test body from running, so it does not meet a null window
    // or device.
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
    device = GlRenderDevice::Create(*window, {.samples = 1});
    ASSERT_NE(device, nullptr);
  }
  FrameSetup Flat(float r, float g, float b) {
    FrameSetup setup;
    setup.width = 96;
    setup.height = 64;
    // With top and bottom the same, the background is one flat colour and it does not matter which
    // pixel is sampled.
    for (float* c : {setup.clearTop, setup.clearBottom}) {
      c[0] = r, c[1] = g, c[2] = b, c[3] = 1;
    }
    return setup;
  }
  static MeshInstance Box(float x, float y, float size, const float (&color)[4]) {
    // Sixteen values, four to a column: the size lies on the diagonal and the position fills the
    // last column.
    MeshInstance i{{size, 0, 0, 0, 0, size, 0, 0, 0, 0, size, 0, x, y, 0, 1},
                   {color[0], color[1], color[2], color[3]}};
    return i;
  }
  // Declared before the device so that it is destroyed after it; the device needs the window's GL
  // context until its end.
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderDevice> device;
};

TEST_F(GlDeviceTest, ClearsToTheBackgroundAndReadsTheFrameBack) {
  device->BeginFrame(Flat(0.2f, 0.4f, 0.6f));
  device->EndFrame();
  FrameCapture capture;
  ASSERT_TRUE(device->ReadFrame(capture));
  EXPECT_EQ(capture.width, 96);
  EXPECT_EQ(capture.height, 64);
  auto p = capture.At(10, 10);
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, with one step allowed for rounding.
  EXPECT_NEAR(p[0], 51, 1);
  EXPECT_NEAR(p[1], 102, 1);
  EXPECT_NEAR(p[2], 153, 1);
}

TEST_F(GlDeviceTest, AQualityChangeKeepsTheLastFrameReadableAndTheNextFrameDrawsAtTheNewScale) {
  device->BeginFrame(Flat(0.2f, 0.4f, 0.6f));
  device->EndFrame();
  // A screenshot asked for on the frame the quality steps down still gets the frame just shown.
  device->SetQuality(1, 0.5f);
  FrameCapture capture;
  ASSERT_TRUE(device->ReadFrame(capture));
  EXPECT_EQ(capture.width, 96);
  EXPECT_EQ(capture.height, 64);
  EXPECT_NEAR(capture.At(10, 10)[2], 153, 1);
  EXPECT_EQ(capture.rgba.size(), 96u * 64u * 4u);

  device->BeginFrame(Flat(0.6f, 0.4f, 0.2f));
  device->EndFrame();
  ASSERT_TRUE(device->ReadFrame(capture));
  // Half scale halves each side, 96 to 48 and 64 to 32, and the capture reports the size that was
  // drawn.
  EXPECT_EQ(capture.width, 48);
  EXPECT_EQ(capture.height, 32);
  // Red is now 0.6 x 255 = 153; the earlier frame had 51 here, so a stale frame would fail.
  EXPECT_NEAR(capture.At(10, 10)[0], 153, 1);
}

TEST_F(GlDeviceTest, InstancedUnlitCubesLandWhereTheirMatricesPutThem) {
  device->BeginFrame(Flat(0, 0, 0));
  const MeshInstance boxes[] = {Box(-0.5f, 0, 0.4f, {1, 0, 0, 1}), Box(0.5f, 0, 0.4f, {0, 1, 0, 1})};
  device->DrawMeshes(MeshKind::Cube, Shading::Unlit, boxes, false);
  device->EndFrame();
  // Both boxes go out in a single instanced call.
  EXPECT_EQ(device->Stats().drawCalls, 1);
  EXPECT_EQ(device->Stats().meshInstances, 2);
  FrameCapture capture;
  ASSERT_TRUE(device->ReadFrame(capture));
  // NDC x -0.5 is pixel 24, +0.5 is pixel 72; y 0 is row 32.
  EXPECT_EQ(capture.At(24, 32)[0], 255);
  EXPECT_EQ(capture.At(72, 32)[1], 255);
  // The middle lies in the gap between the boxes and must keep the black background.
  EXPECT_EQ(capture.At(48, 32)[0], 0);
  EXPECT_EQ(capture.At(48, 32)[1], 0);
  WritePng(capture, (std::filesystem::temp_directory_path() / "zv_gl_device_cubes.png").string());
}

}  // namespace
}  // namespace Platform
