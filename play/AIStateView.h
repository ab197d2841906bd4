#pragma once
// The AI view of the windowed game (--debug, or F4): above every AI character the name of its brain's
// current state, and for a moment after each transition the transition itself ("Patrol > Chase",
// with the decision that fired it) in yellow. The labels live in the persistent scene and follow
// their characters; a character that leaves play takes its label with it.

#include <string>
#include <vector>

#include "core/events/KVEventListener.h"
#include "platform/core/Ref.h"
#include "tools/ai/AIStateChangeEvent.h"

namespace Platform {
class Engine;
class SceneObject;
class TextLabel;
}  // namespace Platform
namespace Korvane::Tools {
class AIBrain;
}

namespace Play {

class AIStateView final : public Korvane::Tools::KVEventListener<Korvane::Tools::AIStateChangeEvent> {
 public:
  /// Seconds (real time) a transition stays shown.
  static constexpr double FlashSeconds = 1.5;

  explicit AIStateView(Platform::Engine& engine);
  ~AIStateView() override;
  AIStateView(const AIStateView&) = delete;
  AIStateView& operator=(const AIStateView&) = delete;

  void SetVisible(bool visible);
  bool IsVisible() const { return _visible; }
  void Toggle() { SetVisible(!_visible); }

  /// Finds the scene's brains, and places and words one label above each (after the frame's work).
  void Update();
  /// What the label of this brain says now (empty when it has none).
  std::string TextOf(const Korvane::Tools::AIBrain& brain) const;

  void OnKVEvent(Korvane::Tools::AIStateChangeEvent e) override;

 private:
  struct Shown {
    Platform::Ref<Korvane::Tools::AIBrain> brain;
    Platform::Ref<Platform::SceneObject> label;
    std::string transition;  // the last one, as shown
    double at = -1e9;        // real time it happened
  };
  Shown& Find(Korvane::Tools::AIBrain& brain);

  Platform::Engine& _engine;
  bool _visible = false;
  std::vector<Shown> _shown;
};

}  // namespace Play
