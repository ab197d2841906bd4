/*
 * Plays the game through queued touch events, with OnFrame as the driver. A frame either ends the
 * press begun on the frame before, or may tap the field and then look at the menu. ChooseNow ranks
 * the buttons, PressPoint confirms that a touch would reach one, and Press and Release queue the
 * events. Presses are tallied at release and clicks by listeners on the buttons, so the two counts
 * can differ.
 */
#include "game/autoplay/Autoplayer.h"

#include <initializer_list>

#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// True when `object` is `ancestor` or lies below it.
bool IsWithin(const Platform::SceneObject& object, const Platform::SceneObject& ancestor) {
  // The walk starts at the object itself, so an object counts as lying within itself.
  for (const Platform::Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
    if (&t->GetSceneObject() == &ancestor) return true;
  }
  return false;
}

Platform::UiSystem* Ui(Platform::Engine& engine) {
  return engine.GetSubsystem<Platform::UiSystem>();
}

Platform::InputSystem* Input(Platform::Engine& engine) {
  return engine.GetSubsystem<Platform::InputSystem>();
}

}  // namespace

void Autoplayer::Describe(Platform::FieldVisitor& v) {
  Component::Describe(v);
  v.Field("TapInterval", TapInterval);
  v.Field("DecisionInterval", DecisionInterval);
  v.Field("Buys", Buys);
  v.Field("PointerId", PointerId);
}

void Autoplayer::OnEnable() {
  double now = Platform::Time::GameTime();
  // Both clocks restart from now, so time spent disabled never causes a catch-up burst, and the
  // first action comes a full interval later.
  _nextTap = now + TapInterval;
  _nextDecision = now + DecisionInterval;
}

void Autoplayer::OnDisable() {
  // A press left hanging would keep the button pressed and the finger down.
  if (_pressing) Release(_pressPosition);
  // The listeners capture this component, so they must not stay on the buttons once it stops.
  WatchClicks(false);
}

// Gives nullptr until OnFrame has found the menu, which makes ChooseNow answer -1 until then.
UpgradeButton* Autoplayer::Button(Choice choice) const {
  InGameMenu* menu = _menu.Get();
  if (menu == nullptr) return nullptr;
  switch (choice) {
    case Choice::AddBall:
      return menu->addBallButton.Get();
    case Choice::Speed:
      return menu->speedButton.Get();
    case Choice::Merge:
      return menu->mergeButton.Get();
  }
  return nullptr;
}

bool Autoplayer::PressPoint(const UpgradeButton& button, Platform::Vector2& out) const {
  const Platform::SceneObject& object = button.GetSceneObject();
  const auto* rect = object.GetComponent<Platform::UiRect>();
  Platform::UiSystem* ui = Ui(GetEngine());
  if (rect == nullptr || ui == nullptr) return false;
  out = rect->GetScreenRect().Center();
  const Platform::Graphic* hit = ui->Raycast(out);
  // The topmost graphic may be a child of the button, such as its label, so a hit anywhere below
  // the button's object counts. The position is written to out even when the answer is false.
  return hit != nullptr && IsWithin(hit->GetSceneObject(), object);
}

int Autoplayer::ChooseNow() const {
  auto pressable = [&](Choice c, Platform::Vector2& at) {
    const UpgradeButton* b = Button(c);
    const Platform::UiButton* ui = b != nullptr ? b->button.Get() : nullptr;
    return ui != nullptr && ui->IsInteractable() && PressPoint(*b, at);
  };
  Platform::Vector2 at;
  // Merge wins without a look at its price.
  if (pressable(Choice::Merge, at)) return static_cast<int>(Choice::Merge);
  int best = -1;
  std::int32_t bestPrice = 0;
  for (Choice c : {Choice::AddBall, Choice::Speed}) {
    if (!pressable(c, at)) continue;
    std::int32_t price = Button(c)->requiredAmount;
    // The strict comparison keeps the earlier choice on a tie: at 50 each, add ball stays; with
    // speed at 40, speed replaces it. Testing best first keeps the initial bestPrice of 0 from
    // being compared.
    if (best < 0 || price < bestPrice) {
      best = static_cast<int>(c);
      bestPrice = price;
    }
  }
  return best;
}

void Autoplayer::PickFieldPoint() {
  Platform::UiSystem* ui = Ui(GetEngine());
  Platform::Vector2 screen = ui != nullptr ? ui->GetScreenSize() : Platform::Vector2{720.0f, 1280.0f};
  // The upper middle of the screen is the picture; the menu sits at the bottom. Take the first
  // candidate no user-interface element covers, so a tap never lands on a button.
  static constexpr Platform::Vector2 Candidates[] = {{0.5f, 0.6f},  {0.5f, 0.75f}, {0.25f, 0.5f},
                                                     {0.75f, 0.5f}, {0.5f, 0.9f},  {0.1f, 0.95f}};
  // The first candidate is also the fallback when every one is covered; on a 720 by 1280 screen it
  // is (360, 768).
  _fieldPoint = {screen.x * Candidates[0].x, screen.y * Candidates[0].y};
  for (Platform::Vector2 c : Candidates) {
    Platform::Vector2 p{screen.x * c.x, screen.y * c.y};
    if (ui == nullptr || !ui->IsPointerOverUi(p)) {
      _fieldPoint = p;
      break;
    }
  }
  _fieldPointChosen = true;
}

void Autoplayer::Press(Platform::Vector2 position) {
  if (Platform::InputSystem* input = Input(GetEngine())) {
    input->QueuePointer(Platform::PointerPhase::Down, position, Platform::PointerSource::Touch, PointerId);
  }
}

void Autoplayer::Release(Platform::Vector2 position) {
  if (Platform::InputSystem* input = Input(GetEngine())) {
    input->QueuePointer(Platform::PointerPhase::Up, position, Platform::PointerSource::Touch, PointerId);
  }
  // Field taps also end here, but with _pressing false, so only button presses are tallied. This
  // has to run before the two resets below.
  if (_pressing && _pressChoice >= 0) ++_tally.presses[static_cast<std::size_t>(_pressChoice)];
  _pressing = false;
  _pressChoice = -1;
}

void Autoplayer::WatchClicks(bool watch) {
  // Old listeners are removed even when watching starts, so a repeated call cannot count a click
  // twice. A token of 0 marks an empty slot.
  for (std::size_t i = 0; i < _watched.size(); ++i) {
    if (UpgradeButton* b = _watched[i].Get(); b != nullptr && _clickTokens[i] != 0) {
      if (Platform::UiButton* ui = b->button.Get()) ui->onClick.Remove(_clickTokens[i]);
    }
    _watched[i] = {};
    _clickTokens[i] = 0;
  }
  if (!watch) return;
  for (std::size_t i = 0; i < _watched.size(); ++i) {
    UpgradeButton* b = Button(static_cast<Choice>(i));
    Platform::UiButton* ui = b != nullptr ? b->button.Get() : nullptr;
    if (ui == nullptr) continue;
    _watched[i] = b;
    // The index is captured by value, so each listener keeps its own slot in the tally after the
    // loop ends.
    _clickTokens[i] = ui->onClick.Add([this, i] { ++_tally.clicks[i]; });
  }
}

void Autoplayer::OnFrame() {
  if (Input(GetEngine()) == nullptr || Ui(GetEngine()) == nullptr) {
    if (!_warnedNoUi) {
      Platform::Log::Warning("[Autoplayer] needs the engine's input and user-interface systems; idle");
      _warnedNoUi = true;
    }
    return;
  }
  // The release follows its press by one frame, like a quick finger: the press went down at this
  // frame's input phase, the release reaches the button at the next one and clicks it.
  if (_pressing) {
    Release(_pressPosition);
    return;
  }
  if (!_fieldPointChosen) PickFieldPoint();
  double now = Platform::Time::GameTime();

  // The tap queues its release at once, so the finger is up again before a button press below may
  // use the same pointer id.
  if (TapInterval > 0.0f && now >= _nextTap) {
    Press(_fieldPoint);
    Release(_fieldPoint);
    ++_tally.taps;
    _nextTap = now + TapInterval;
  }

  if (!Buys || now < _nextDecision) return;
  // Set before the menu lookup, so a scene without a menu is searched once per interval rather
  // than every frame.
  _nextDecision = now + DecisionInterval;
  if (_menu.Get() == nullptr) {
    _menu = GetEngine().FindFirstObjectOfType<InGameMenu>();
    if (_menu.Get() == nullptr) return;
    WatchClicks(true);
  }
  int choice = ChooseNow();
  if (choice < 0) return;
  // Fills _pressPosition, which the next frame's release reuses so that both events land on the
  // same spot.
  if (!PressPoint(*Button(static_cast<Choice>(choice)), _pressPosition)) return;
  Press(_pressPosition);
  _pressing = true;
  _pressChoice = choice;
}
