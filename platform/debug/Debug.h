#pragma once
// Debug: timed debug lines, the aid the character, AI and weapon kit draws its rays and probes with.
// A line has a colour and a duration in seconds of game time; the windowed game draws the live ones
// over the scene when its debug aids are on (--debug), and every run keeps them in a list that tests
// read headless. A line of duration 0 lives for the frame it was drawn in; a line lasting one frame
// time is drawn in exactly one frame.
//
//   Debug::DrawLine(origin, origin + Vector3::Down() * 0.5f, Color(0, 0, 1, 1), Time::FrameTime());

#include <cstdint>
#include <span>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Platform {

/// One live debug line, in world units.
struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  double expiresAt = 0.0;       ///< game time it lives until
  std::int64_t drawnFrame = 0;  ///< frame it was drawn in
};

class Debug {
 public:
  /// A line from `from` to `to` in world space, kept `seconds` of game time (0: this frame only).
  static void DrawLine(Vector3 from, Vector3 to, Color color = Color::White(), float seconds = 0.0f);
  /// A line from origin to origin + direction (the direction's length is the line's).
  static void DrawRay(Vector3 origin, Vector3 direction, Color color = Color::White(), float seconds = 0.0f);
  /// The live lines, oldest first; expired ones are dropped first. Valid until the next call here.
  static std::span<const DebugLine> Lines();
  /// Forgets every line.
  static void ClearLines();
  /// Whether the render draws the lines (off unless the app turns it on); they are kept either way.
  static void ShowLines(bool shown);
  static bool AreLinesShown();
};

}  // namespace Platform
