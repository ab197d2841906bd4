#pragma once
// The input system: the state of every virtual control, a queue of device events, the registered
// action sets, the named axes and the pointer listeners.
//
// Device-free by design. Backends and tests queue events (QueuePointer, QueueKey,
// QueueGamepadButton, QueueGamepadStick, QueueGamepadTrigger, QueueControl); nothing changes
// until ProcessEvents, which the engine calls at the start of every frame (its input phase).
// ProcessEvents applies the events in the order queued: each updates its controls, lets every
// enabled action bound to a changed control report its started / performed / cancelled moments,
// and then, for pointer events, calls the pointer listeners. Events queued while processing (an
// on-screen widget writing a control from a pointer listener) are delivered in the same phase.
//
// The window's event translation (platform/backends/SdlInputBackend.h, which the app connects to
// its window) feeds the same entry points: mouse buttons and finger events to QueuePointer
// (positions as PointerEvent.h describes), keys to QueueKey, game-controller buttons, axes (scaled
// to -1..1, y up) and triggers (0..1) to the gamepad calls.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/input/InputActionSet.h"
#include "platform/input/InputControls.h"
#include "platform/input/InputSettings.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Engine;

class InputSystem : public Subsystem {
 public:
  /// Starts with the shipped settings file when it can be read, else with no actions or axes.
  InputSystem();
  ~InputSystem() override;

  /// The engine's input system, added to it when missing.
  static InputSystem& Of(Engine& engine);
  /// The running engine's input system, or nullptr without an engine.
  static InputSystem* Current();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // --- Settings -----------------------------------------------------------------------------
  /// Replaces the settings (named axes, and the actions of player-input components made later).
  void SetSettings(InputSettings settings) {
    _settings = std::move(settings);
    ++_settingsVersion;
  }
  const InputSettings& Settings() const { return _settings; }
  /// Loads the settings from a file; keeps the current ones (and logs) when the file is bad.
  bool LoadSettings(const std::string& path);

  // --- Backend entry points (queued until ProcessEvents) ------------------------------------
  /// A press, move or release of the mouse's primary button or of a finger at a window position.
  void QueuePointer(PointerPhase phase, Vector2 position, PointerSource source = PointerSource::Mouse,
                    int pointerId = 0);
  /// A press and release at one position, both delivered at the next input phase: what tests and
  /// the autoplayer use to tap the screen ("Tap" starts, is performed and is cancelled in one frame).
  void QueueTap(Vector2 position, PointerSource source = PointerSource::Touch);
  void QueueKey(Key key, bool down);
  /// A press or release of a mouse button other than the primary one (which QueuePointer carries):
  /// 1 secondary (right), 2 middle, 3 and 4 the side buttons. Other numbers are ignored.
  void QueuePointerButton(int button, bool down);
  void QueueGamepadButton(GamepadButton button, bool down);
  /// Stick deflection in -1..1 per axis, y up; a radial dead zone (0.125..0.925) is applied.
  void QueueGamepadStick(GamepadStick stick, Vector2 value);
  void QueueGamepadTrigger(GamepadTrigger trigger, float value);
  /// Writes any control by path, unfiltered; what on-screen widgets use. False (and a warning)
  /// for an unknown path. A component path ("<Gamepad>/leftStick/x") writes that component only.
  bool QueueControl(std::string_view path, Vector2 value);
  void QueueControl(ControlPath path, Vector2 value);

  /// Delivers every queued event; `unscaledTime` stamps the callbacks. Once per frame.
  void ProcessEvents(double unscaledTime);
  /// Number of events waiting for the next ProcessEvents.
  std::size_t PendingEvents() const { return _queue.size(); }

  // --- Reading ------------------------------------------------------------------------------
  /// Current value of a control path (a component path reads that component as (v, 0)).
  Vector2 ReadControl(ControlPath path) const;
  Vector2 ReadControl(std::string_view path) const;
  bool IsKeyDown(Key key) const;
  /// True when the key went down (up) during the last ProcessEvents.
  bool WasKeyPressedThisFrame(Key key) const;
  bool WasKeyReleasedThisFrame(Key key) const;
  /// The last pointer position (window pixels, lower-left origin) and whether any pointer is down.
  Vector2 PointerPosition() const;
  bool IsPointerPressed() const { return !_pressedPointers.empty(); }

  /// Pointer buttons: 0 is the primary button, held while the mouse's primary button or any finger
  /// is down (a press that landed on an on-screen control does not count); 1..4 the mouse's other
  /// buttons (see QueuePointerButton).
  static constexpr int PointerButtonCount = 5;
  bool IsPointerButtonHeld(int button) const;
  /// True when the button went down (up) during the last ProcessEvents; a tap does both.
  bool WasPointerButtonPressedThisFrame(int button) const;
  bool WasPointerButtonReleasedThisFrame(int button) const;
  /// For pointer listeners, while they handle a press (a finger's or the mouse's): it landed on an
  /// on-screen control (a stick, a fire button), so it does not hold pointer button 0 while it lasts.
  void MarkTouchOnControl(int pointerId);

  /// A named axis in -1..1: keys give -1, 0 or +1, controls their value; the input with the
  /// largest magnitude wins. Not smoothed. An unknown name logs a warning once and reads 0.
  float GetAxis(std::string_view name) const;

  /// Frame step 1: ProcessEvents at the frame's unscaled time.
  void OnFrameBegin() override;

  // --- Action sets and listeners ------------------------------------------------------------
  /// Registers a set: its enabled actions follow the controls from now on. A set is registered
  /// with at most one system and unregisters itself when destroyed.
  void AddActionSet(InputActionSet& set);
  void RemoveActionSet(InputActionSet& set);
  /// The engine-wide action of this name, built from the settings on first use and kept registered
  /// for the system's life: what a component with no player-input component of its own reads (the
  /// weapon handler of a player character). nullptr when the settings have no such action. After
  /// new settings, look-ups get actions built from them; those handed out before stay valid.
  InputAction* FindSharedAction(std::string_view name);
  void AddPointerListener(PointerListener& listener);
  void RemovePointerListener(PointerListener& listener);

 private:
  struct ControlState {
    Vector2 value;
    std::uint64_t pressedFrame = 0;
    std::uint64_t releasedFrame = 0;
  };
  struct ButtonState {
    bool held = false;
    std::uint64_t pressedFrame = 0;
    std::uint64_t releasedFrame = 0;
  };
  struct Event {
    enum class Kind { Pointer, Control, DpadButton, PointerButton } kind = Kind::Control;
    PointerEvent pointer;
    ControlPath control;
    Vector2 value;
    GamepadButton button = GamepadButton::DpadUp;
    bool down = false;
  };

  void Deliver(const Event& event, double time);
  void WriteControl(ControlPath path, Vector2 value, double time);
  void SetControl(int control, Vector2 value, double time);
  void NotifyActions(int control, double time);
  void DeliverPointer(const Event& event, double time);
  void SetPointerButton(int button, bool held);

  InputSettings _settings;
  std::vector<ControlState> _controls;
  std::deque<Event> _queue;
  std::vector<InputActionSet*> _sets;
  // FindSharedAction's sets, one per settings version that was asked; the last serves look-ups.
  std::vector<std::unique_ptr<InputActionSet>> _sharedActions;
  std::uint64_t _settingsVersion = 0;
  std::uint64_t _sharedActionsVersion = 0;
  std::vector<PointerListener*> _listeners;
  std::unordered_set<int> _pressedPointers;
  std::unordered_set<int> _pressedTouches;
  ButtonState _pointerButtons[PointerButtonCount];
  bool _mousePrimaryHeld = false;
  std::unordered_set<int> _buttonTouches;  // fingers down that hold pointer button 0
  bool _pressingTouch = false;             // the listeners handle a press now:
  int _touchBeingPressed = 0;              //   this pointer's
  bool _touchOnControl = false;            // set by MarkTouchOnControl for that press
  bool _dpad[4] = {false, false, false, false};
  std::uint64_t _frame = 0;
  bool _processing = false;
  mutable std::unordered_set<std::string> _warnedAxes;
};

}  // namespace Platform
