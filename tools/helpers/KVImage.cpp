/*
 * Runs a colour flicker as a routine that writes the material, waits half a cycle and writes
 * again. The renderer is tested after each wait, since it can vanish while the routine is
 * suspended.
 */
#include "tools/helpers/KVImage.h"

#include "platform/scene/Time.h"
#include "tools/helpers/KVCoroutine.h"

namespace Korvane::Tools {

namespace {

bool HasBaseColor(const Platform::Ref<Platform::MeshRenderer>& renderer) {
  return renderer && renderer->GetMaterial().HasColor(Platform::Material::BaseColor);
}

// Half a cycle: at least one frame, so a period of 0 cannot spin forever inside one frame.
Platform::Routine HalfCycle(float seconds) {
  if (seconds > 0.0f) {
    co_await KVCoroutine::WaitFor(seconds);
  } else {
    co_await Platform::NextFrame{};
  }
}

}  // namespace

Platform::Routine KVImage::Flicker(Platform::Ref<Platform::MeshRenderer> renderer,
                                   Platform::Color initialColor, Platform::Color flickerColor,
                                   float flickerSpeed, float flickerDuration) {
  if (!HasBaseColor(renderer)) co_return;
  const Platform::Color d = initialColor - flickerColor;
  // Compares a squared distance, so colours closer than about 0.00001 count as equal.
  if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.9999994e-11f) co_return;

  const double stop = Platform::Time::GameTime() + flickerDuration;
  // Time is tested only between full cycles: speed 0.1 and duration 0.5 start cycles near 0, 0.2
  // and 0.4, ending near 0.6.
  while (Platform::Time::GameTime() < stop) {
    renderer->GetMaterial().SetMainColor(flickerColor);
    co_await HalfCycle(flickerSpeed);
    if (!renderer) co_return;  // destroyed while we waited
    renderer->GetMaterial().SetMainColor(initialColor);
    co_await HalfCycle(flickerSpeed);
    if (!renderer) co_return;
  }
  renderer->GetMaterial().SetMainColor(initialColor);
}

}  // namespace Korvane::Tools
