#pragma once
// Pointer events of the user interface (mouse and touch) and the handler interfaces a component
// implements to receive them. The event system hands the handlers a pointer that is never null;
// handlers take a pointer so that widgets can refuse a missing event with their own error.

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace Platform {

class SceneObject;
struct CameraView;

struct PointerEventData {
  int pointerId = 0;      ///< 0 for the mouse, the finger number for touches
  Vector2 position;       ///< screen pixels, origin bottom-left
  Vector2 delta;          ///< movement since the previous event of this pointer
  Vector2 pressPosition;  ///< where the pointer went down
  bool dragging = false;  ///< moved past the drag threshold while down
  bool eligibleForClick = false;
  Ref<SceneObject> pointerEnter;  ///< object under the pointer (the one hit)
  Ref<SceneObject> pointerPress;  ///< object that took the press
  Ref<SceneObject> pointerDrag;   ///< object that takes the drag
  /// Camera of the press; null for screen-overlay canvases, whose screen is their world.
  const CameraView* pressEventCamera = nullptr;
  /// Set by a handler that consumed the event.
  bool used = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData* eventData) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData* eventData) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData* eventData) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData* eventData) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData* eventData) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData* eventData) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData* eventData) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData* eventData) = 0;
};

}  // namespace Platform
