#pragma once
// Ease curves: map normalised time t in [0, 1] to eased progress (0 at t = 0, 1 at t = 1).
// The "back" and "elastic" curves overshoot outside [0, 1] between the ends, as expected.

#include <optional>
#include <string_view>

namespace Platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease a tween uses when none is set: out-quad, 1 - (1 - t)^2.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress of `ease` at normalised time `t`; t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

/// The ease's name as written in data files ("OutQuad"), and the reverse look-up (case-sensitive).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Platform
