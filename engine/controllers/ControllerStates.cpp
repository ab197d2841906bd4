/*
 * Renders a selection of the flags as one line of text through two small formatting helpers, and
 * separately returns the per-frame flags to their starting values.
 */
#include "engine/controllers/ControllerStates.h"

#include <charconv>

#include "platform/core/StdCompat.h"

namespace Korvane::Engine {

namespace {
const char* Text(bool value) {
  return value ? "True" : "False";
}
// Shortest text that reads back as the same float ("0", "12.5", "1e+20").
std::string Text(float value) {
  char buffer[32];
  auto [end, error] = Platform::ToChars(buffer, buffer + sizeof buffer, value);
  // The string is built from the range up to end, so the buffer needs no terminating zero.
  return error == std::errc{} ? std::string(buffer, end) : std::string("NaN");
}
}  // namespace

std::string ControllerStates::ToString() const {
  std::string text = "(controller: collidingRight:";
  text += Text(IsCollidingRight);
  text += " collidingLeft:";
  text += Text(IsCollidingLeft);
  text += " collidingAbove:";
  text += Text(IsCollidingAbove);
  text += " collidingBelow:";
  text += Text(IsCollidingBelow);
  text += " lateralSlopeAngle:";
  text += Text(LateralSlopeAngle);
  text += " belowSlopeAngle:";
  text += Text(BelowSlopeAngle);
  text += " isGrounded: ";
  text += Text(IsGrounded());
  return text;
}

// IsCollidingBelow is left alone because the movers write it only in their later gravity step:
// until then IsGrounded still gives the previous frame's answer.
void ControllerStates::Reset() {
  IsCollidingLeft = false;
  IsCollidingRight = false;
  IsCollidingAbove = false;
  DistanceToLeftCollider = -1.0f;
  DistanceToRightCollider = -1.0f;
  SlopeAngleOK = false;
  JustGotGrounded = false;
  IsFalling = true;
  LateralSlopeAngle = 0.0f;
}

}  // namespace Korvane::Engine
