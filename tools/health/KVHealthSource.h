#pragma once
// What the health displays read from a health component: its hit points and its hit delegate. The
// engine layer's Health implements it, so displays of this layer can follow it.

#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVHealthSource : public Platform::Component {
 public:
  /// (damage absorbed, invincibility duration of the hit), on every accepted hit.
  using HitDelegate = Platform::Delegate<float, float>;

  /// The hit points now.
  virtual float GetCurrentHealthPoints() const = 0;
  /// The delegate called on every accepted hit.
  virtual HitDelegate& GetHitDelegate() = 0;
};

}  // namespace Korvane::Tools
