/*
 * Keeps one record per AI brain, pairing it with a floating text label. State-change events only
 * store the transition's text and time in the record; Update later reads them, picks the words and
 * colour, and creates, moves or destroys labels. Both reach records through Find, which adds one
 * when a brain has none.
 */
#include "play/AIStateView.h"

#include <algorithm>

#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "tools/ai/AIBrain.h"
#include "tools/ai/AIDecision.h"

namespace Play {

namespace {
// Above a character of the kit's usual height, clear of its health bar.
constexpr float LabelHeight = 2.3f;
const Platform::Color Steady{0.92f, 0.94f, 1.0f, 1.0f};
const Platform::Color Flash{1.0f, 0.84f, 0.25f, 1.0f};
}  // namespace

AIStateView::AIStateView(Platform::Engine& engine) : _engine(engine) {
  Korvane::Tools::KVEventManager::AddListener<Korvane::Tools::AIStateChangeEvent>(this);
}

AIStateView::~AIStateView() {
  // The listener was registered by address, so it must be withdrawn before this object goes.
  Korvane::Tools::KVEventManager::RemoveListener<Korvane::Tools::AIStateChangeEvent>(this);
}

void AIStateView::SetVisible(bool visible) {
  _visible = visible;
  for (Shown& s : _shown) {
    if (Platform::SceneObject* label = s.label.Get()) label->SetActive(visible);
  }
  // Update does nothing while hidden, so labels have stale places and words until this call;
  // _visible must already be set.
  if (visible) Update();
}

// The reference points into _shown, so a later Find that adds a record can invalidate it.
AIStateView::Shown& AIStateView::Find(Korvane::Tools::AIBrain& brain) {
  for (Shown& s : _shown)
    if (s.brain.Get() == &brain) return s;
  Shown& s = _shown.emplace_back();
  s.brain.Reset(&brain);
  return s;
}

void AIStateView::OnKVEvent(Korvane::Tools::AIStateChangeEvent e) {
  Korvane::Tools::AIBrain* brain = e.Brain.Get();
  if (brain == nullptr || e.PreviousState.empty()) return;  // a brain's first state is no transition
  Shown& s = Find(*brain);
  s.transition = e.PreviousState + " > " + e.NewState;
  if (const Korvane::Tools::AIDecision* decision = e.Decision.Get()) {
    // A decision type without a registered name adds no second line.
    const std::string* type = Platform::ComponentTypes::FindName(decision->GetTypeId());
    if (type != nullptr) s.transition += "\n" + *type + (e.Answer ? "" : " (false)");
  }
  s.at = Platform::Time::UnscaledTime();
}

std::string AIStateView::TextOf(const Korvane::Tools::AIBrain& brain) const {
  for (const Shown& s : _shown) {
    if (s.brain.Get() != &brain) continue;
    if (const Platform::TextLabel* text =
            s.label.Get() ? s.label.Get()->GetComponent<Platform::TextLabel>() : nullptr)
      return text->GetText();
  }
  return {};
}

void AIStateView::Update() {
  if (!_visible) return;
  std::vector<Korvane::Tools::AIBrain*> brains;
  _engine.FindObjectsOfType(brains);
  // Called only to add missing records; the result is dropped.
  for (Korvane::Tools::AIBrain* brain : brains) Find(*brain);
  const double now = Platform::Time::UnscaledTime();
  for (Shown& s : _shown) {
    Korvane::Tools::AIBrain* brain = s.brain.Get();
    Platform::SceneObject* label = s.label.Get();
    // A brain out of play (destroyed, or its character deactivated at death) loses its label.
    if (brain == nullptr || !brain->GetSceneObject().IsActiveInHierarchy()) {
      if (label != nullptr) _engine.Destroy(*label);
      // The record outlives its label while the brain exists, so a reactivated character gets a
      // new one.
      s.label.Reset();
      continue;
    }
    if (label == nullptr) {
      label = &_engine.CreateSceneObject("AI state of " + brain->GetName(), _engine.GetPersistentScene());
      Platform::TextLabel& text = label->AddComponent<Platform::TextLabel>();
      text.fontSize = 0.34f;
      text.outline = 0.25f;
      s.label.Reset(label);
    }
    label->GetTransform().SetPosition(brain->GetSceneObject().GetTransform().GetPosition() +
                                      Platform::Vector3{0, LabelHeight, 0});
    Platform::TextLabel* text = label->GetComponent<Platform::TextLabel>();
    // With a transition at 10.0, the label flashes at 11.4 and is steady from 11.5. A new record's
    // time of -1e9 keeps it from flashing before any transition.
    const bool flashing = now - s.at < FlashSeconds;
    const Korvane::Tools::AIState* state = brain->GetCurrentState();
    text->SetText(flashing ? s.transition : state != nullptr ? state->StateName : std::string("(no state)"));
    text->color = flashing ? Flash : Steady;
  }
  // Runs after the loop, which has already destroyed these brains' labels and must not have
  // records removed under it.
  std::erase_if(_shown, [](const Shown& s) { return s.brain.Get() == nullptr; });
}

}  // namespace Play
