#pragma once
// Colour flicker of a renderer's material. KVImage is also a component, with nothing of its own, so
// scene files may name it.

#include "platform/core/Ref.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Korvane::Tools {

class KVImage : public Platform::Component {
 public:
  /// Alternates the "_BaseColor" of the renderer's own material between flickerColor and
  /// initialColor, each for flickerSpeed seconds of game time, until flickerDuration seconds have
  /// passed (the last cycle may run past by up to 2 x flickerSpeed), then leaves initialColor.
  /// Finishes at once on a missing renderer, a material without "_BaseColor", or equal colours.
  static Platform::Routine Flicker(Platform::Ref<Platform::MeshRenderer> renderer,
                                   Platform::Color initialColor, Platform::Color flickerColor,
                                   float flickerSpeed, float flickerDuration);
};

}  // namespace Korvane::Tools
