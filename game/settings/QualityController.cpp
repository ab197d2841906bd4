/*
 * Picks a drawing level, fixed by the choice or adapted to measured frame times. AddFrame drops
 * settling frames, fills a window, then weighs its 90th percentile against the budget; failure
 * counts and retry frames per level hold back the climb. When it returns true, the caller reads
 * the new level and applies it.
 */
#include "game/settings/QualityController.h"

#include <algorithm>

namespace {

constexpr std::array<QualityLevel, QualityController::LevelCount> Levels{{
    {"lowest", 1, 0.5f, 0.25f, false},
    {"low", 1, 0.75f, 0.5f, true},
    {"no MSAA", 1, 1.0f, 1.0f, true},
    {"full", 4, 1.0f, 1.0f, true},
}};

// A frame this far over budget (90th percentile of a window) steps down; this far under steps up.
constexpr double Over = 1.2;
// For a 60-per-second budget, above 20 ms steps down and below 10 ms counts as roomy. Anything
// between keeps the level and breaks the roomy run.
constexpr double Under = 0.6;

}  // namespace

const QualityLevel& QualityController::Level(int level) {
  return Levels[static_cast<std::size_t>(std::clamp(level, 0, Highest))];
}

QualityController::QualityController(GraphicsQuality choice, double budgetSeconds)
    : _choice(choice), _budget(budgetSeconds > 0.0 ? budgetSeconds : 1.0 / 60.0) {
  SetChoice(choice);
}

// The frame count runs on, but with the retry frames zeroed every level is open again at once.
void QualityController::SetChoice(GraphicsQuality choice) {
  _choice = choice;
  _level = choice == GraphicsQuality::Low ? 0 : Highest;
  _window.clear();
  _settle = 0;
  _roomy = 0;
  _failures = {};
  _retryAt = {};
  _trial = false;
}

bool QualityController::AddFrame(double seconds) {
  if (_choice != GraphicsQuality::Auto) return false;
  ++_frames;
  // Frames just after a change still carry its cost (new buffers, shaders warming up).
  if (_settle > 0) {
    --_settle;
    return false;
  }
  _window.push_back(seconds);
  if (static_cast<int>(_window.size()) < (_trial ? TrialWindow : Window)) return false;
  _trial = false;
  std::vector<double> sorted = _window;
  _window.clear();
  // Index 27 of 30 frames, so two slow outliers are ignored; in a trial, index 13 of 15 ignores
  // one.
  const std::size_t at = sorted.size() * 9 / 10;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  const double p90 = sorted[at];
  int next = _level;
  if (p90 > _budget * Over) {
    next = std::max(_level - 1, 0);
    _roomy = 0;
    if (next != _level) {
      // Not tried again for a while, longer each time it fails.
      int& failures = _failures[static_cast<std::size_t>(_level)];
      // Waits run 1200, 2400, 4800 frames and so on, reaching the 36000 cap at the sixth failure.
      // Limiting the shift to 16 keeps it from overflowing.
      const long wait =
          std::min<long>(static_cast<long>(RetryFrames) << std::min(failures, 16), MaxRetryFrames);
      ++failures;
      _retryAt[static_cast<std::size_t>(_level)] = _frames + wait;
    }
  } else if (p90 < _budget * Under) {
    // The roomy count keeps growing during a wait, so the step up comes with the first roomy
    // window after it ends.
    if (++_roomy >= RoomyWindows && _level < Highest &&
        _frames >= _retryAt[static_cast<std::size_t>(_level + 1)])
      next = _level + 1;
  } else {
    _roomy = 0;
  }
  if (next == _level) return false;
  _trial = next > _level && _failures[static_cast<std::size_t>(next)] > 0;
  _level = next;
  _roomy = 0;
  _settle = _trial ? TrialSettle : Settle;
  return true;
}

std::string QualityController::Describe() const {
  return "Quality " + std::string(QualityName(_choice)) + ": " + std::to_string(_level) + " of " +
         std::to_string(Highest) + " (" + Level(_level).name + ")";
}
