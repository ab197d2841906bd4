#pragma once
// Screenshot mode: a game's scene played for a number of frames at a fixed frame time, drawn for
// real on an offscreen OpenGL context (SDL's offscreen driver over Mesa's EGL, no display server
// needed), and the last frame written as a PNG.

#include <filesystem>

#include "play/PlayEngine.h"
#include "play/RunSettings.h"

namespace Play {

struct ScreenshotOptions {
  std::filesystem::path file;
  /// The frame written.
  int frames = 60;
  int samples = 4;  ///< multisampling; 1 gives exact pixel colours
};

/// Exit code of a screenshot run that found no OpenGL 3.3 context to render with.
inline constexpr int NoOpenGlExitCode = 3;

/// Renders and writes the file; returns the exit code: 0 written, 1 the scene did not load or the
/// file could not be written, NoOpenGlExitCode when no offscreen context can be made here.
/// The scene is loaded with the game `install` adds (may be null); `run` gives the size.
int RunScreenshot(const RunSettings& run, const ScreenshotOptions& options, GameInstaller install);

}  // namespace Play
