// `zentrovan --screenshot` draws the first frames of the first picture for real (offscreen GL), and
// the pixels show what a player would see: every block in its picture's colour, the board and the
// background where nothing stands, the menu's buttons and labels. Where each thing must appear is
// worked out by the same game run headless in this process (same seed, same frames).

#include <gtest/gtest.h>

#include <algorithm>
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
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "game/pixels/PixelBlock.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Image.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

using namespace Platform;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int Frames = 3;
constexpr unsigned Seed = 4242;
constexpr int NoOpenGlExitCode = 3;  // the screenshot mode's "no context here"

float Distance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)) *
         255.0f;
}

// What the headless run of the same frames says should be on screen.
struct Expected {
  struct Block {
    Vector2 at;
    Color color;
  };
  std::vector<Block> blocks;
  std::vector<Vector2> balls;
  float blockPixels = 0;  // side of a block on screen
  Color board;
  ScreenRect boardRect;
  Color backgroundTop;
  struct Button {
    ScreenRect rect;
    Color fill;
  };
  std::vector<Button> buttons;
  struct Label {
    ScreenRect rect;
    Color color;
    std::string text;
  };
  std::vector<Label> labels;
};

Vector2 OnScreen(const CameraView& view, Vector3 world) {
  Vector3 p = view.WorldToScreenPoint(world, Width, Height);
  return {p.x, p.y};
}

Expected RunHeadless() {
  TestSupport::TempDataDir data;  // a first run: the first picture, one ball
  LogCapture quiet;
  Engine engine({1.0f / 60.0f, Seed});
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(Width, Height));
  InputSystem::Of(engine);
  engine.AddSubsystem(std::make_unique<UiSystem>());
  engine.AddSubsystem(std::make_unique<AudioSubsystem>());
  EXPECT_NE(Game::Load(engine, ZV_ASSETS_DIR), nullptr);
  engine.RunFrames(Frames);

  Expected e;
  const CameraView& view = render.LastCameraView();
  std::vector<PixelBlock*> blocks;
  engine.FindObjectsOfType<PixelBlock>(blocks);
  for (PixelBlock* block : blocks) {
    const MeshRenderer* visual = block->GetComponentInChildren<MeshRenderer>();
    const Vector3 centre = visual->GetTransform().GetPosition();
    // The front face's centre, where the camera sees the block's own colour.
    const Vector3 front = centre - Vector3{0, 0, visual->GetTransform().GetLossyScale().z * 0.5f};
    e.blocks.push_back({OnScreen(view, front), visual->GetDrawnMaterial()->GetMainColor()});
    if (e.blockPixels == 0) {
      const float side = visual->GetTransform().GetLossyScale().x;
      e.blockPixels = OnScreen(view, front + Vector3{side, 0, 0}).x - OnScreen(view, front).x;
    }
  }
  for (const auto& ball : Game::Find().balls->GetBalls()) {
    if (ball) e.balls.push_back(OnScreen(view, ball->GetTransform().GetPosition()));
  }
  SceneObject* board = engine.FindSceneObject("Board");
  EXPECT_NE(board, nullptr) << "the main scene's board behind the picture";
  if (board != nullptr) {
    e.board = board->GetComponent<MeshRenderer>()->GetDrawnMaterial()->GetMainColor();
    const Transform& t = board->GetTransform();
    const Vector3 half = t.GetLossyScale() * 0.5f;
    const Vector2 a = OnScreen(view, t.GetPosition() - Vector3{half.x, half.y, 0});
    const Vector2 b = OnScreen(view, t.GetPosition() + Vector3{half.x, half.y, 0});
    e.boardRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  e.backgroundTop = view.backgroundTop;

  std::vector<UpgradeButton*> buttons;
  engine.FindObjectsOfType<UpgradeButton>(buttons);
  for (UpgradeButton* button : buttons) {
    const auto* image = button->GetComponent<UiImage>();
    Color fill = image->GetDrawColor();
    if (image->GetSprite()) fill = fill * image->GetSprite()->color;
    e.buttons.push_back({button->GetComponent<UiRect>()->GetScreenRect(), fill});
  }
  std::vector<TextLabel*> labels;
  engine.FindObjectsOfType<TextLabel>(labels);
  for (TextLabel* label : labels) {
    if (!label->IsOnCanvas() || label->GetText().empty()) continue;
    e.labels.push_back({label->GetRect()->GetScreenRect(), label->GetDrawColor(), label->GetText()});
  }
  return e;
}

class ScreenshotPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zv_pixels_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the screenshot mode with its own fresh save folder; returns its exit code.
  int Shoot(std::string& output) {
    // Under the sanitizers the GL driver, unloaded at exit, leaves its own allocations behind with
    // no module to name them by; the child's leak check cannot tell them from ours, so it is off.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ZENTROVAN_DATA_DIR=" + (dir / "data").string() +
                            " " + ZV_BINARY_DIR + "/app/zentrovan --screenshot " +
                            (dir / "shot.png").string() + " --frames " + std::to_string(Frames) + " --seed " +
                            std::to_string(Seed) + " --width " + std::to_string(Width) + " --height " +
                            std::to_string(Height);
    const TestSupport::CommandResult run = TestSupport::RunCommand(cmd);
    output += run.output;
    return run.code;
  }

  std::shared_ptr<Image> LoadShot() {
    std::ifstream file(dir / "shot.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return Image::DecodePng("shot", bytes);
  }

  std::filesystem::path dir;
};

TEST_F(ScreenshotPixels, TheFirstFramesShowThePictureTheBoardAndTheMenu) {
  std::string output;
  const int code = Shoot(output);
  if (code == NoOpenGlExitCode) GTEST_SKIP() << "No OpenGL 3.3 context can be created here: " << output;
  ASSERT_EQ(code, 0) << output;
  const std::shared_ptr<Image> shot = LoadShot();
  ASSERT_TRUE(shot) << output;
  ASSERT_EQ(shot->Width(), Width);
  ASSERT_EQ(shot->Height(), Height);
  auto pixel = [&](Vector2 p) {
    return shot->GetPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  };

  const Expected e = RunHeadless();
  ASSERT_GT(e.blocks.size(), 100u) << "the first picture";
  ASSERT_GT(e.blockPixels, 4.0f) << "blocks large enough to sample";
  auto nearBall = [&](Vector2 p, float pixels) {
    return std::any_of(e.balls.begin(), e.balls.end(), [&](Vector2 b) { return (b - p).Length() < pixels; });
  };

  // Blocks: the light brightens or darkens every channel by one factor per channel, so the pixel at
  // each block's face, divided by those factors, is nearest to its own colour among the picture's.
  std::vector<std::pair<Expected::Block, Color>> samples;
  for (const Expected::Block& block : e.blocks) {
    if (!nearBall(block.at, 3 * e.blockPixels)) samples.push_back({block, pixel(block.at)});
  }
  ASSERT_GT(samples.size(), e.blocks.size() / 2);
  float gain[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<float> ratios;
    for (const auto& [block, seen] : samples) {
      const float base = (&block.color.r)[c];
      if (base > 0.25f) ratios.push_back((&seen.r)[c] / base);
    }
    ASSERT_FALSE(ratios.empty());
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    gain[c] = ratios[ratios.size() / 2];
    EXPECT_GT(gain[c], 0.5f) << "channel " << c;
    EXPECT_LT(gain[c], 1.6f) << "channel " << c;
  }
  auto lit = [&](Color c) {
    return Color(std::min(1.0f, c.r * gain[0]), std::min(1.0f, c.g * gain[1]), std::min(1.0f, c.b * gain[2]),
                 1);
  };
  int matches = 0;
  for (const auto& [block, seen] : samples) {
    const float own = Distance(seen, lit(block.color));
    bool nearestIsOwn = true;
    for (const Expected::Block& other : e.blocks) {
      if (Distance(other.color, block.color) > 24.0f && Distance(seen, lit(other.color)) < own)
        nearestIsOwn = false;
    }
    if (nearestIsOwn && own < 40.0f) ++matches;
  }
  EXPECT_GE(matches, static_cast<int>(samples.size() * 95 / 100))
      << matches << " of " << samples.size() << " blocks show their own colour";

  // The board: every point of it well away from the picture and the balls is the board's colour.
  int boardPoints = 0, boardMatches = 0;
  for (float y = e.boardRect.y + 10; y < e.boardRect.y + e.boardRect.height - 10; y += 37) {
    for (float x = e.boardRect.x + 10; x < e.boardRect.x + e.boardRect.width - 10; x += 37) {
      const Vector2 p{x, y};
      const bool nearBlock = std::any_of(e.blocks.begin(), e.blocks.end(), [&](const Expected::Block& b) {
        return (b.at - p).Length() < 2 * e.blockPixels;
      });
      if (nearBlock || nearBall(p, 30)) continue;
      ++boardPoints;
      if (Distance(pixel(p), e.board) < 6.0f) ++boardMatches;
    }
  }
  EXPECT_GT(boardPoints, 100);
  EXPECT_EQ(boardMatches, boardPoints) << "board pixels in the board's colour";
  // Outside the field, beside the counter at the top, the background's gradient.
  for (Vector2 corner : {Vector2{6, Height - 6.0f}, Vector2{Width - 6.0f, Height - 6.0f}}) {
    EXPECT_LT(Distance(pixel(corner), e.backgroundTop), 6.0f) << corner.x;
  }

  // The menu: three buttons filled with their look, each label's text drawn in its colour.
  ASSERT_EQ(e.buttons.size(), 3u);
  for (const Expected::Button& b : e.buttons) {
    // The right edge halfway up: inside the rounded shape, clear of the icon, the title and the price.
    const Vector2 p{b.rect.x + b.rect.width - 7, b.rect.y + b.rect.height * 0.55f};
    EXPECT_LT(Distance(pixel(p), b.fill), 8.0f) << "button at " << b.rect.x;
  }
  ASSERT_GE(e.labels.size(), 7u) << "the currency, three titles and three prices at least";
  for (const Expected::Label& label : e.labels) {
    int inked = 0;
    for (int y = static_cast<int>(label.rect.y); y < label.rect.y + label.rect.height; ++y) {
      for (int x = static_cast<int>(label.rect.x); x < label.rect.x + label.rect.width; ++x) {
        if (Distance(shot->GetPixel(x, y), label.color) < 40.0f) ++inked;
      }
    }
    EXPECT_GE(inked, 20 * static_cast<int>(label.text.size())) << "label '" << label.text << "'";
  }
}

}  // namespace
