#pragma once
// The tween system: owns the playing sequences and advances them once per frame.

#include <memory>
#include <vector>

#include "platform/scene/Subsystem.h"
#include "platform/tween/TweenSequence.h"

namespace Platform {

class TweenSystem : public Subsystem {
 public:
  TweenSystem() = default;
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// A new empty sequence that plays on this system once Play() is called.
  TweenSequence CreateSequence();
  /// Advances every sequence that was playing when the call began, in the order they were made:
  /// scaled ones by `frameTime`, unscaled ones by `unscaledFrameTime`. Sequences played from a
  /// callback during the call first move on the next call.
  void Update(float frameTime, float unscaledFrameTime);
  /// Kills (or completes, running their callbacks) every sequence, played or not yet, with a tween
  /// on the object; returns how many.
  int KillAll(const SceneObject& target, bool complete = false);
  /// Kills every sequence.
  void KillEverything();
  /// Number of playing sequences.
  std::size_t PlayingCount() const;

  /// A sequence bound to no system: Play() completes it at once.
  static TweenSequence Detached();

  /// Advances the sequences by the frame's game and real time.
  void OnLateFrame() override;

 private:
  friend class TweenSequence;
  void Adopt(const std::shared_ptr<detail::SequenceData>& sequence);
  void RemoveEnded();

  // Every sequence made on this system and not yet ended, in the order made.
  std::vector<std::shared_ptr<detail::SequenceData>> _sequences;
  std::vector<detail::SequenceData*> _toUpdate;  // kept to reuse its storage every frame
  bool _updating = false;
};

}  // namespace Platform
