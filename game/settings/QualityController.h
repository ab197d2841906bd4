#pragma once
// QualityController: the graphics quality of the frame. Low and High fix a level; Auto measures the
// frame times and steps down a level (multisampling off, then a lower render scale with fewer
// particles, then the lowest scale without trails) when the frame misses its budget, and back up
// when it has had room for a while. A level that failed is remembered: it is tried again only after
// a wait that doubles with each failure, and judged quickly when it is, so a machine that can almost
// afford a level does not swing in and out of it. Pure logic: the windowed game feeds it frame
// times and applies the level it names.

#include <array>
#include <string>
#include <vector>

#include "game/settings/GamePreferences.h"

/// What one level draws.
struct QualityLevel {
  const char* name;
  int samples;          ///< multisampling of the frame (1: off)
  float renderScale;    ///< share of the window's pixels drawn, each way
  float particleScale;  ///< share of each burst's particles
  bool trails;          ///< the balls' boost trails
};

class QualityController {
 public:
  static constexpr int LevelCount = 4;
  static constexpr int Highest = LevelCount - 1;
  /// Frames judged together, and frames after a change before the next judgement.
  static constexpr int Window = 30;
  static constexpr int Settle = 60;
  /// Windows in a row with room to spare before Auto steps up.
  static constexpr int RoomyWindows = 4;
  /// Frames after a level first failed before it is tried again; each later failure doubles it.
  static constexpr int RetryFrames = 20 * 60;
  static constexpr int MaxRetryFrames = 10 * 60 * 60;
  /// Frames settled and judged on trying a level that failed before (a short trial).
  static constexpr int TrialSettle = 15;
  static constexpr int TrialWindow = 15;

  /// Level 0 (lowest) to Highest.
  static const QualityLevel& Level(int level);

  /// budgetSeconds: the frame time to keep within (a 60-per-second frame by default).
  explicit QualityController(GraphicsQuality choice = GraphicsQuality::Auto,
                             double budgetSeconds = 1.0 / 60.0);

  /// Low: level 0; High: the highest; Auto: starts at the highest and adapts.
  void SetChoice(GraphicsQuality choice);
  GraphicsQuality Choice() const { return _choice; }
  /// Adds one frame's measured time in seconds; true when the level changed with it.
  bool AddFrame(double seconds);
  int CurrentLevel() const { return _level; }
  /// "Quality Auto: 2 of 3 (no MSAA)" for the frame-time overlay.
  std::string Describe() const;

 private:
  GraphicsQuality _choice;
  double _budget;
  int _level = Highest;
  int _settle = 0;
  int _roomy = 0;
  std::vector<double> _window;
  // Frames counted, each level's failures and the frame before which it is not tried again.
  long _frames = 0;
  std::array<int, LevelCount> _failures{};
  std::array<long, LevelCount> _retryAt{};
  bool _trial = false;  // judging a level that failed before
};
