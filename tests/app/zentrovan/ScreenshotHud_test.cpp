// What a player reads on a real frame (offscreen GL, 720 × 1280): the digits on a ball are at
// least 14 pixels high, and a completed picture shows its banner. Where to look is worked out by
// the same game run headless in this process (same saves, same seed, same frames).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataStore.h"
#include "game/menu/PictureHud.h"
#include "game/pixels/PictureProgress.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Image.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

using namespace Platform;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr unsigned Seed = 99;
constexpr int NoOpenGlExitCode = 3;

// Writes the saves both runs start from into the current data folder.
using Seeder = void (*)();

struct Shot {
  int code = -1;
  std::string output;
  std::shared_ptr<Image> image;
};

Shot Shoot(const std::filesystem::path& dir, Seeder seed, int frames) {
  Shot shot;
  {
    TestSupport::TempDataDir data;
    seed();
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ZENTROVAN_DATA_DIR=" + data.Path().string() + " " +
                            ZV_BINARY_DIR + "/app/zentrovan --screenshot " + (dir / "shot.png").string() +
                            " --frames " + std::to_string(frames) + " --seed " + std::to_string(Seed) +
                            " --width " + std::to_string(Width) + " --height " + std::to_string(Height);
    const TestSupport::CommandResult run = TestSupport::RunCommand(cmd);
    shot.output = run.output;
    shot.code = run.code;
  }
  std::ifstream file(dir / "shot.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (!bytes.empty()) shot.image = Image::DecodePng("shot", bytes);
  return shot;
}

// The same game headless, to know where things stand at a frame.
struct Headless {
  explicit Headless(Seeder seed) : engine({1.0f / 60.0f, Seed}) {
    seed();
    render = &engine.AddSubsystem(std::make_unique<RenderSystem>(Width, Height));
    InputSystem::Of(engine);
    engine.AddSubsystem(std::make_unique<UiSystem>());
    engine.AddSubsystem(std::make_unique<AudioSubsystem>());
    EXPECT_NE(Game::Load(engine, ZV_ASSETS_DIR), nullptr);
  }
  TestSupport::TempDataDir data;
  LogCapture quiet;
  Engine engine;
  RenderSystem* render = nullptr;
};

void FirstRun() {}

// One block left of the first picture, and twenty balls to find it.
void OneBlockLeft() {
  GameDataStore store;
  store.LoadConfigurations();
  store.LevelData.ballNumbers.Clear();
  for (int i = 0; i < 20; ++i) store.LevelData.ballNumbers.Add(8);
  store.LevelData.SpeedUpLevel = 5;
  store.SaveConfigurations();
  PictureProgress progress;
  progress.picture = "heart";
  progress.hitPoints.assign(140, 0);
  progress.hitPoints[0] = 2;
  progress.Save();
}

bool IsWhite(Color c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

class ScreenshotHud : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zv_hud_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ScreenshotHud, TheDigitsOnABallAreAtLeastFourteenPixelsHigh) {
  constexpr int Frames = 4;
  const Shot shot = Shoot(dir, &FirstRun, Frames);
  if (shot.code == NoOpenGlExitCode) GTEST_SKIP() << "No OpenGL 3.3 context here: " << shot.output;
  ASSERT_EQ(shot.code, 0) << shot.output;
  ASSERT_TRUE(shot.image);

  Headless run(&FirstRun);
  run.engine.RunFrames(Frames);
  const auto& balls = Game::Find().balls->GetBalls();
  ASSERT_EQ(balls.size(), 1u);
  const Vector3 p =
      run.render->LastCameraView().WorldToScreenPoint(balls[0]->GetTransform().GetPosition(), Width, Height);
  // The white digit's rows around the ball's centre (the outline and the ball are darker).
  int top = -1, bottom = -1;
  const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
  for (int y = cy - 30; y <= cy + 30; ++y) {
    bool white = false;
    for (int x = cx - 12; x <= cx + 12 && !white; ++x)
      white = x >= 0 && y >= 0 && x < Width && y < Height && IsWhite(shot.image->GetPixel(x, y));
    if (white) {
      if (bottom < 0) bottom = y;
      top = y;
    }
  }
  ASSERT_GE(bottom, 0) << "no digit near the ball at " << cx << "," << cy;
  EXPECT_GE(top - bottom + 1, 14) << "the digit '2' is " << top - bottom + 1 << " pixels high";
}

TEST_F(ScreenshotHud, ACompletedPictureShowsItsBanner) {
  // Find the frame at which the last block breaks, headless.
  int shown = -1;
  {
    Headless run(&OneBlockLeft);
    for (int frame = 1; frame <= 60 * 30 && shown < 0; ++frame) {
      run.engine.RunFrame();
      auto* hud = run.engine.FindFirstObjectOfType<PictureHud>();
      if (hud != nullptr && hud->IsBannerShown()) shown = frame;
    }
  }
  ASSERT_GT(shown, 0) << "the last block was never broken";
  const int frames = shown + 10;
  const Shot shot = Shoot(dir, &OneBlockLeft, frames);
  if (shot.code == NoOpenGlExitCode) GTEST_SKIP() << "No OpenGL 3.3 context here: " << shot.output;
  ASSERT_EQ(shot.code, 0) << shot.output;
  ASSERT_TRUE(shot.image);

  Headless run(&OneBlockLeft);
  run.engine.RunFrames(frames);
  auto* hud = run.engine.FindFirstObjectOfType<PictureHud>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->IsBannerShown());
  EXPECT_EQ(hud->bannerText->GetText(), "Heart complete!");
  const ScreenRect rect = hud->banner->GetComponent<UiRect>()->GetScreenRect();
  // The banner's panel colour at its left edge, and its gold text across the middle.
  const Color panel =
      shot.image->GetPixel(static_cast<int>(rect.x + 12), static_cast<int>(rect.y + rect.height / 2));
  EXPECT_NEAR(panel.r, 0.16f, 0.06f);
  EXPECT_NEAR(panel.b, 0.38f, 0.08f);
  int gold = 0;
  for (float x = rect.x; x < rect.x + rect.width; x += 1.0f) {
    for (float y = rect.y + rect.height * 0.3f; y < rect.y + rect.height * 0.7f; y += 2.0f) {
      const Color c = shot.image->GetPixel(static_cast<int>(x), static_cast<int>(y));
      if (c.r > 0.85f && c.g > 0.7f && c.b < 0.45f) ++gold;
    }
  }
  EXPECT_GT(gold, 300) << "the banner's text";
}

}  // namespace
