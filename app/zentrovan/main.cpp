// zentrovan: the game. `zentrovan --headless --frames N --seed S --scene FILE` runs without a window.

#include <CLI/CLI.hpp>

#include "app/zentrovan/App.h"

int main(int argc, char** argv) {
  Zentrovan::AppOptions options;
  CLI::App cli{"Zentrovan: numbered balls break pixel-art pictures."};
  cli.add_flag("--headless", options.headless, "Run without a window or sound, at a fixed frame time");
  cli.add_option("--frames", options.frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
  auto* seed =
      cli.add_option("--seed", options.seed, "Seed of the random generator (default: from the clock)");
  cli.add_option("--scene", options.scene, "Scene name under assets/scenes, or a .json file");
  cli.add_option("--assets", options.assetsDir,
                 "Assets folder (default: $ZENTROVAN_ASSETS_DIR or the built-in one)");
  cli.add_option("--frame-time", options.frameTime, "Seconds per headless frame")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);
  options.seedGiven = seed->count() > 0;
  return Zentrovan::RunApp(options);
}
