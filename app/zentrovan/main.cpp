// zentrovan: the game. `zentrovan` opens its window (without a display: a headless autoplay demo);
// `zentrovan --headless --seconds N [--autoplay] [--seed S]` plays the game headless;
// `zentrovan --scene arena --headless --seconds N [--autoplay] [--seed S]` plays the arena headless
// (the scene file's "game" field says which game runs it);
// `zentrovan --headless --frames N --seed S --scene FILE` runs a scene for N frames without a window;
// `zentrovan --list-components [--json | --markdown]` prints every component type with its fields.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zentrovan/App.h"
#include "game/pixels/PlayerPictures.h"
#include "platform/core/StdCompat.h"

namespace {

// Longest headless play: about three years of game time.
constexpr double MaxGameSeconds = 1e8;

// Checks that say in one short sentence what a value should be ("--seconds: 'abc' is not a number
// above 0"), where the library's own would print the whole range of a double.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = Platform::FromChars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A number in [lowest, highest], said with the bounds a person would write.
CLI::Validator NumberIn(double lowest, double highest, const std::string& bounds) {
  return CLI::Validator(
      [lowest, highest, bounds](std::string& text) -> std::string {
        double value = 0;
        if (ParseNumber(text, value) && value >= lowest && value <= highest) return {};
        return "'" + text + "' is not a number " + bounds;
      },
      "NUMBER " + bounds);
}

// A path or name given empty would be ignored without a word: it is refused instead.
CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "an empty value names nothing" : ""; },
      "TEXT");
}

CLI::Validator WholeNumber(std::int64_t lowest, std::int64_t highest) {
  return CLI::Validator(
      [lowest, highest](std::string& text) -> std::string {
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc() && ptr == end && value >= lowest && value <= highest) return {};
        return "'" + text + "' is not a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest);
      },
      "INTEGER in [" + std::to_string(lowest) + ", " + std::to_string(highest) + "]");
}

}  // namespace

int main(int argc, char** argv) {
  Zentrovan::AppOptions options;
  CLI::App cli{"Zentrovan: numbered balls break pixel-art pictures."};
  cli.add_flag("--headless", options.headless, "Run without a window or sound, at a fixed frame time");
  auto* frames =
      cli.add_option("--frames", options.frames,
                     "Frames to run headless (windowed: quit after them; screenshot: the frame shot)")
          ->check(WholeNumber(0, 2147483647));
  cli.add_option("--screenshot", options.screenshot,
                 "Render offscreen (no display needed) and write frame --frames (default 60) to this PNG")
      ->check(NotEmpty());
  cli.add_option("--width", options.run.width, "Window or screenshot width (default: the scene's game's own)")
      ->check(WholeNumber(64, 8192));
  cli.add_option("--height", options.run.height,
                 "Window or screenshot height (default: the scene's game's own)")
      ->check(WholeNumber(64, 8192));
  cli.add_flag("--frame-times", options.window.showFrameTimes,
               "Start with the frame-time overlay shown (F3 toggles it)");
  cli.add_option("--quality", options.window.quality,
                 "Windowed: graphics quality Auto, Low or High (default: the settings panel's)")
      ->check(CLI::IsMember({"Auto", "Low", "High"}));
  std::string frameLog;
  cli.add_option("--frame-log", frameLog,
                 "Windowed, scripted: write each frame's work time (ms) to this file; opens the window "
                 "on any video driver, the offscreen one too")
      ->check(NotEmpty());
  cli.add_flag("--debug", options.window.debugAids,
               "Windowed: turn the debug aids on (debug lines drawn; key A adds a ball that is not saved)");
  auto* seed =
      cli.add_option("--seed", options.run.seed, "Seed of the random generator (default: from the clock)")
          ->check(WholeNumber(0, 4294967295));
  auto* scene =
      cli.add_option("--scene", options.run.scene, "Scene name under assets/scenes, or a .json file")
          ->check(NotEmpty());
  cli.add_option("--seconds", options.play.seconds,
                 "Game seconds to play the scene's game headless (default scene: main)")
      ->check(NumberIn(0.001, MaxGameSeconds, "from 0.001 to 100000000 (about three years)"));
  cli.add_flag(
      "--autoplay", options.play.autoplay,
      "Add a player who taps now and then and buys upgrades (the arena: walks up to the enemies and fires)");
  cli.add_option("--progress", options.play.progressEvery, "Game seconds between progress lines (0: none)")
      ->check(NumberIn(0.0, MaxGameSeconds, "from 0 to 100000000"));
  cli.add_option("--summary-json", options.play.summaryJson,
                 "Headless play: also write the summary to this file as one JSON object")
      ->check(NotEmpty());
  cli.add_flag("--verbose", options.verbose, "Show the log's information messages while playing");
  cli.add_option("--assets", options.run.assetsDir,
                 "Assets folder (default: $ZENTROVAN_ASSETS_DIR or the built-in one)")
      ->check(NotEmpty());
  // At least a millisecond: a smaller one would take forever to reach a game second.
  cli.add_option("--frame-time", options.run.frameTime, "Seconds per headless frame")
      ->check(NumberIn(0.001, 1.0, "from 0.001 to 1"));
  cli.add_option("--trace", options.trace,
                 "Write the AI states, transitions, weapon states, damage and deaths to this file as a "
                 "Chrome trace (open it in Perfetto)")
      ->check(NotEmpty());
  bool listComponents = false, json = false, markdown = false;
  cli.add_flag("--list-components", listComponents,
               "Print every component type with its fields (type, default, range, unit, description)");
  cli.add_flag("--json", json, "With --list-components: print it as JSON");
  cli.add_flag("--markdown", markdown, "With --list-components: print it as Markdown (docs/COMPONENTS.md)");
  std::vector<std::string> pictures;
  cli.add_option("--picture", pictures,
                 "A PNG picture of your own to play after the shipped ones (again for more; the data "
                 "folder's Pictures folder is read too)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return cli.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    // The parser's own codes (105, 109, ...) mean nothing to a caller: every usage error is one code.
    cli.exit(e);
    return Zentrovan::ExitUsage;
  }
  std::error_code absolute;
  for (const std::string& picture : pictures)
    PlayerPictures::AddFile(std::filesystem::absolute(picture, absolute));
  if (listComponents) {
    options.listComponents = json       ? Zentrovan::AppOptions::Catalogue::Json
                             : markdown ? Zentrovan::AppOptions::Catalogue::Markdown
                                        : Zentrovan::AppOptions::Catalogue::Text;
  }
  if (!frameLog.empty()) options.window.frameLog = frameLog;
  options.seedGiven = seed->count() > 0;
  options.framesGiven = frames->count() > 0;
  options.sceneGiven = scene->count() > 0;
  return Zentrovan::RunApp(options);
}
