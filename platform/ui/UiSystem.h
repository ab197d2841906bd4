#pragma once
// UiSystem: the user-interface subsystem. It sizes every canvas to the screen, finds what a pointer
// hits (the topmost graphic that catches pointer events), delivers pointer events to the handler
// components of the object hit or its nearest ancestor that has them, and queues the canvases for
// drawing. It works the same headless: tests and autoplay press buttons through PointerDown/Up or
// Click at a screen position.
//
// Delivery: down goes to the nearest object (from the hit upwards) with a down handler; up goes to
// the object that took the down, wherever the pointer is released; a click follows when the pointer
// is released over the same clickable object it went down on; enter and exit follow the hovered
// object; a drag starts once the pointer moves DragThreshold pixels while down.
//
// Pointer input arrives only from the engine's input system (this system listens to its pointer
// events at the frame's input phase), or from direct calls. The screen size follows the render
// subsystem's frames when there is one.

#include <map>
#include <vector>

#include "platform/input/PointerEvent.h"
#include "platform/math/Vector2.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Subsystem.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

class Canvas;
class Graphic;
class RenderDevice;
class RenderQueue;

class InputSystem;

class UiSystem : public Subsystem, public PointerListener, public Drawable {
 public:
  static constexpr float DragThreshold = 6.0f;  ///< pixels

  UiSystem() : Drawable(DrawOrder::Interface) {}

  void OnAttach(Engine& engine) override;
  void OnFrameBegin() override;
  void OnDetach() override;
  /// Pointer events from the input system (touches get pointer ids from 1 up, the mouse 0).
  void OnPointerEvent(const PointerEvent& event) override;

  /// Screen size in pixels given to every canvas (the window's drawable size when drawn).
  void SetScreenSize(Vector2 pixels);
  Vector2 GetScreenSize() const { return _screenSize; }

  /// Pointer input in screen pixels, origin bottom-left.
  void PointerDown(Vector2 position, int pointerId = 0);
  void PointerMove(Vector2 position, int pointerId = 0);
  void PointerUp(Vector2 position, int pointerId = 0);
  /// A press and release at one position: clicks whatever button is there.
  void Click(Vector2 position, int pointerId = 0);

  /// The topmost graphic that catches pointer events at a screen position, or nullptr.
  Graphic* Raycast(Vector2 position);
  /// True when a pointer at this position would hit the user interface.
  bool IsPointerOverUi(Vector2 position) { return Raycast(position) != nullptr; }

  /// Queues every canvas, lowest sort order first (equal orders as the canvases were made), as
  /// screen sprites.
  void QueueCanvases(RenderQueue& queue, RenderDevice& device);
  /// The canvases of this system's engine, as QueueCanvases queues them.
  void QueueItems(DrawContext& context) override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<SceneObject> hovered;  // object whose enter handler ran
    Ref<SceneObject> click;    // clickable object of the press
    bool down = false;
  };
  void RootCanvases(std::vector<Canvas*>& out);
  void ApplyScreenSize(const std::vector<Canvas*>& canvases);
  void UpdateHover(Pointer& pointer, SceneObject* hit);
  // Takes the render subsystem's frame size, when there is one.
  void FollowRenderSize();

  Engine* _engine = nullptr;
  InputSystem* _input = nullptr;
  Vector2 _screenSize{720.0f, 1280.0f};
  std::map<int, Pointer> _pointers;
  std::vector<Canvas*> _canvases;
  std::vector<Graphic*> _graphics;
};

}  // namespace Platform
