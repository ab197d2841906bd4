// Every scene under assets/scenes runs by name and by path in every mode, on the game its file
// names: a scene's frames, headless play with and without the scripted player, a screenshot and a
// window at the scene's own size (the last two where an OpenGL 3.3 context can be made).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using Result = TestSupport::CommandResult;

constexpr int NoOpenGlExitCode = 3;

// Runs that draw through the GL driver leave its allocations out of the leak check, as the other
// screenshot and window runs do: the driver keeps a few past its unloading, which no check can name.
Result RunZentrovan(const std::string& args, const std::string& environment = "") {
  return TestSupport::RunCommand(environment + std::string(ZV_BINARY_DIR) + "/app/zentrovan --seed 5 " +
                                 args);
}
const std::string DrawsWithGl = "ASAN_OPTIONS=detect_leaks=0 ";

std::vector<fs::path> ShippedScenes() {
  std::vector<fs::path> scenes;
  for (const auto& entry : fs::directory_iterator(fs::path(ZV_ASSETS_DIR) / "scenes")) {
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  }
  return scenes;
}

// Width and height from a PNG's header.
bool PngSize(const fs::path& file, std::uint32_t& width, std::uint32_t& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  auto word = [&](int at) {
    return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
           std::uint32_t(header[at + 2]) << 8 | header[at + 3];
  };
  width = word(16);
  height = word(20);
  return true;
}

TEST(ShippedScenes, EverySceneRunsByNameAndByPathInEveryHeadlessMode) {
  const std::vector<fs::path> scenes = ShippedScenes();
  ASSERT_GE(scenes.size(), 3u) << "main, arena and demo at least";
  for (const fs::path& file : scenes) {
    for (const std::string& scene : {file.stem().string(), file.string()}) {
      SCOPED_TRACE(scene);
      TestSupport::TempDataDir data;  // each run on saves of its own
      const Result frames = RunZentrovan("--headless --frames 20 --scene " + scene);
      EXPECT_EQ(frames.code, 0) << frames.output;
      EXPECT_NE(frames.output.find("20 frames"), std::string::npos) << frames.output;
      for (const char* player : {"", " --autoplay"}) {
        const Result play = RunZentrovan("--headless --seconds 2 --progress 1 --scene " + scene + player);
        EXPECT_EQ(play.code, 0) << play.output;
        EXPECT_NE(play.output.find("zentrovan: played 2.0 s"), std::string::npos) << play.output;
        EXPECT_NE(play.output.find("[    1.0 s]"), std::string::npos) << "a progress line\n" << play.output;
      }
    }
  }
}

TEST(ShippedScenes, ScreenshotsAndWindowsOpenAtTheScenesOwnSize) {
  for (const fs::path& file : ShippedScenes()) {
    // The arena is a side view; the ball game (and the demo) stand upright.
    const bool wide = file.stem() == "arena";
    const std::uint32_t width = wide ? 1280 : 720;
    const std::uint32_t height = wide ? 720 : 1280;
    for (const std::string& scene : {file.stem().string(), file.string()}) {
      SCOPED_TRACE(scene);
      TestSupport::TempDataDir data;
      const fs::path shot = data.Path() / "shot.png";
      const Result r =
          RunZentrovan("--screenshot " + shot.string() + " --frames 2 --scene " + scene, DrawsWithGl);
      if (r.code == NoOpenGlExitCode)
        GTEST_SKIP() << "No OpenGL 3.3 context can be created here: " << r.output;
      ASSERT_EQ(r.code, 0) << r.output;
      std::uint32_t w = 0, h = 0;
      ASSERT_TRUE(PngSize(shot, w, h)) << r.output;
      EXPECT_EQ(w, width);
      EXPECT_EQ(h, height);
      // A scripted window opens on any video driver, the offscreen one too.
      const Result window = RunZentrovan(
          "--frames 3 --frame-log " + (data.Path() / "frames.txt").string() + " --scene " + scene,
          "SDL_VIDEODRIVER=offscreen " + DrawsWithGl);
      EXPECT_EQ(window.code, 0) << window.output;
      EXPECT_NE(window.output.find("playing in a " + std::to_string(width) + "x" + std::to_string(height) +
                                   " window"),
                std::string::npos)
          << window.output;
    }
  }
}

}  // namespace
