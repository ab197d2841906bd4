#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace Platform {
namespace {

// The nearest object, from `from` upwards, with a live component implementing H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  // A null start skips the loop and gives null, so callers can pass the result of a missed hit
  // test unchecked.
  for (Transform* t = from != nullptr ? &from->GetTransform() : nullptr; t != nullptr; t = t->GetParent()) {
    SceneObject& object = t->GetSceneObject();
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
      Component& c = object.GetComponentAt(i);
      // A disabled handler does not stop the search: the walk goes on to the next component and
      // then to the parent.
      if (c.IsActiveAndEnabled() && dynamic_cast<H*>(&c) != nullptr) return &object;
    }
  }
  return nullptr;
}

// Calls every live H of the object. Handlers are gathered first: one may add or remove components.
// An exception from a handler is logged and the next handler still runs, as in the frame loop.
template <class H, class Call>
void Send(SceneObject* object, PointerEventData& data, Call call) {
  // Null means that nobody handles this event, which callers rely on instead of testing for it
  // themselves.
  if (object == nullptr) return;
  std::vector<Ref<Component>> handlers;
  for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
    Component& c = object->GetComponentAt(i);
    // Disabled components are gathered too, because an earlier handler may enable them before
    // their turn comes.
    if (dynamic_cast<H*>(&c) != nullptr) handlers.emplace_back(&c);
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    // Tested just before the call, since a handler that ran earlier in this loop may have removed
    // or disabled this one.
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<H*>(c), &data);
    } catch (const std::exception& e) {
      Log::Error("[UI] " + c->GetTypeName() + " on " + c->GetName() +
                 " failed on a pointer event: " + e.what());
    }
  }
}

// Appends the live graphics below an object in drawing order: its own first, then those of its
// children in turn, so later entries lie on top. An inactive object cuts off its whole subtree.
// The caller clears the list.
void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.IsActiveInHierarchy()) return;
  for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
    if (auto* g = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
        g != nullptr && g->IsActiveAndEnabled()) {
      out.push_back(g);
    }
  }
  for (Transform* child : object.GetTransform().GetChildren()) CollectGraphics(child->GetSceneObject(), out);
}

}  // namespace

void UiSystem::OnAttach(Engine& engine) {
  _engine = &engine;
}

void UiSystem::OnDetach() {
  // The listener is taken off while _input still points to the input system. Clearing the pointers
  // afterwards drops open presses without sending up, exit or end-drag events.
  if (_input != nullptr) _input->RemovePointerListener(*this);
  _input = nullptr;
  _pointers.clear();
}

void UiSystem::OnFrameBegin() {
  // The input system may be added after this one: listen to it once it is there.
  if (_input == nullptr && _engine != nullptr) {
    _input = _engine->GetSubsystem<InputSystem>();
    // Runs once per attachment, because _input is then set and the outer test fails in later
    // frames.
    if (_input != nullptr) _input->AddPointerListener(*this);
  }
  FollowRenderSize();
  RootCanvases(_canvases);
  // Needed even when the render size has not changed: canvases created since the last pass have
  // not been given the size yet.
  ApplyScreenSize(_canvases);
}

void UiSystem::FollowRenderSize() {
  if (_engine == nullptr) return;
  if (const RenderSystem* render = _engine->GetSubsystem<RenderSystem>()) {
    const Vector2 size{static_cast<float>(render->Width()), static_cast<float>(render->Height())};
    // The comparison spares a canvas pass in frames where the size stays the same.
    if (size != _screenSize) SetScreenSize(size);
  }
}

void UiSystem::SetScreenSize(Vector2 pixels) {
  // Each side is at least one pixel, so a size of 0 x 1280 becomes 1 x 1280 and no canvas is given
  // an empty screen.
  _screenSize = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
  RootCanvases(_canvases);
  ApplyScreenSize(_canvases);
}

void UiSystem::RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  // The live canvases, not a search of every object: scenes of thousands of blocks run this each frame.
  for (Canvas* c : Canvas::GetLiveCanvases()) {
    // A canvas inside another draws as part of it.
    const Transform* parent = c->GetTransform().GetParent();
    // The search begins at the parent so that the canvas cannot be found as its own ancestor.
    if (parent != nullptr && parent->GetSceneObject().GetComponentInParent<Canvas>(true)) continue;
    out.push_back(c);
  }
  // Equal orders keep the order the canvases were made in.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort is not stable, so the id has to settle ties. Orders 1, 0, 1 with ids 5, 9, 3 come
    // out as ids 9, 3, 5.
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->GetSceneObject().GetId() < b->GetSceneObject().GetId();
  });
}

void UiSystem::ApplyScreenSize(const std::vector<Canvas*>& canvases) {
  for (Canvas* c : canvases) c->SetScreenSize(_screenSize);
}

// Walks canvases and graphics in the reverse of the order QueueCanvases draws them, so the first
// match is the one seen on top. Sizes are applied again first, so that a canvas made during this
// frame is tested at the current screen size.
Graphic* UiSystem::Raycast(Vector2 position) {
  RootCanvases(_canvases);
  ApplyScreenSize(_canvases);
  for (auto canvas = _canvases.rbegin(); canvas != _canvases.rend(); ++canvas) {
    _graphics.clear();
    CollectGraphics((*canvas)->GetSceneObject(), _graphics);
    for (auto g = _graphics.rbegin(); g != _graphics.rend(); ++g) {
      // Such a graphic lets the pointer through to whatever lies beneath it.
      if (!(*g)->raycastTarget) continue;
      const UiRect* rect = (*g)->GetRect();
      if (rect != nullptr && rect->ContainsScreenPoint(position)) return *g;
    }
  }
  return nullptr;
}

// Compares the nearest objects with an enter handler, not the hits themselves: moving from a
// button's label to its background sends nothing when the button holds the handler. Exit is sent
// before enter.
void UiSystem::UpdateHover(Pointer& pointer, SceneObject* hit) {
  SceneObject* enter = HandlerObject<PointerEnterHandler>(hit);
  SceneObject* previous = pointer.hovered.Get();
  if (enter == previous) return;
  if (previous != nullptr) {
    // Searched from the old object upwards, so if it has no exit handler itself, an ancestor's
    // handler gets the event.
    Send<PointerExitHandler>(HandlerObject<PointerExitHandler>(previous), pointer.data,
                             [](PointerExitHandler& h, PointerEventData* d) { h.OnPointerExit(d); });
  }
  // Stored before the enter handlers run, so a pointer call made from inside one already sees the
  // new state.
  pointer.hovered = enter;
  Send<PointerEnterHandler>(enter, pointer.data,
                            [](PointerEnterHandler& h, PointerEventData* d) { h.OnPointerEnter(d); });
}

void UiSystem::PointerDown(Vector2 position, int pointerId) {
  // A lost release: finish the old press first. Looked up again after, as the release may remove it.
  if (auto old = _pointers.find(pointerId); old != _pointers.end() && old->second.down)
    PointerUp(position, pointerId);
  // Creates the state for an id not seen before.
  Pointer& p = _pointers[pointerId];
  Graphic* hitGraphic = Raycast(position);
  SceneObject* hit = hitGraphic != nullptr ? &hitGraphic->GetSceneObject() : nullptr;
  p.data.pointerId = pointerId;
  // Must come before the position is overwritten, as the delta is measured from the old one.
  p.data.delta = position - p.data.position;
  p.data.position = position;
  p.data.pressPosition = position;
  p.data.dragging = false;
  p.data.used = false;
  p.data.pointerEnter = hit;
  p.data.pressEventCamera = nullptr;
  p.down = true;
  UpdateHover(p, hit);

  SceneObject* press = HandlerObject<PointerDownHandler>(hit);
  SceneObject* click = HandlerObject<PointerClickHandler>(hit);
  // With no down handler in reach, the clickable object counts as pressed and can still receive
  // the up event.
  p.data.pointerPress = press != nullptr ? press : click;
  p.data.pointerDrag = HandlerObject<DragHandler>(hit);
  p.data.eligibleForClick = click != nullptr;
  // Kept apart from pointerPress, which may be another object: for a handle with a down handler
  // inside a button, the handle takes the down and up while the button takes the click.
  p.click = click;
  Send<PointerDownHandler>(press, p.data,
                           [](PointerDownHandler& h, PointerEventData* d) { h.OnPointerDown(d); });
}

void UiSystem::PointerMove(Vector2 position, int pointerId) {
  // A move with no press before it also creates state, which is how a mouse hovers without a
  // button held.
  Pointer& p = _pointers[pointerId];
  p.data.pointerId = pointerId;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  p.data.used = false;
  Graphic* hitGraphic = Raycast(position);
  SceneObject* hit = hitGraphic != nullptr ? &hitGraphic->GetSceneObject() : nullptr;
  p.data.pointerEnter = hit;
  UpdateHover(p, hit);
  if (!p.down) return;
  SceneObject* drag = p.data.pointerDrag.Get();
  // Without a drag target the click stays eligible, however far the pointer travels.
  if (drag == nullptr) return;
  // Measured from the press, so slow moves add up. After a press at (100, 100), (103, 104) is 5
  // pixels away and starts nothing; (106, 100) is 6 away and starts the drag.
  if (!p.data.dragging && (position - p.data.pressPosition).Length() >= DragThreshold) {
    p.data.dragging = true;
    p.data.eligibleForClick = false;  // a drag is not a click
    Send<BeginDragHandler>(drag, p.data, [](BeginDragHandler& h, PointerEventData* d) { h.OnBeginDrag(d); });
  }
  // Not an else branch: the move that begins the drag also delivers its first OnDrag.
  if (p.data.dragging)
    Send<DragHandler>(drag, p.data, [](DragHandler& h, PointerEventData* d) { h.OnDrag(d); });
}

void UiSystem::PointerUp(Vector2 position, int pointerId) {
  auto it = _pointers.find(pointerId);
  // An up without a matching down is ignored, so a repeated release sends nothing.
  if (it == _pointers.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  p.data.used = false;
  // Cleared before any handler runs, so a release of the same pointer from inside a handler
  // returns at once.
  p.down = false;
  Graphic* hitGraphic = Raycast(position);
  SceneObject* hit = hitGraphic != nullptr ? &hitGraphic->GetSceneObject() : nullptr;
  p.data.pointerEnter = hit;

  Send<PointerUpHandler>(p.data.pointerPress.Get(), p.data,
                         [](PointerUpHandler& h, PointerEventData* d) { h.OnPointerUp(d); });
  SceneObject* click = p.click.Get();
  // Compares the clickable object under the release with that of the press. Sliding off a button
  // and back still clicks it, as long as no drag began.
  if (click != nullptr && p.data.eligibleForClick && HandlerObject<PointerClickHandler>(hit) == click) {
    Send<PointerClickHandler>(click, p.data,
                              [](PointerClickHandler& h, PointerEventData* d) { h.OnPointerClick(d); });
  }
  if (p.data.dragging) {
    Send<EndDragHandler>(p.data.pointerDrag.Get(), p.data,
                         [](EndDragHandler& h, PointerEventData* d) { h.OnEndDrag(d); });
  }
  // Reset after the handlers have run, since they are given this data and may read the press and
  // drag objects.
  p.data.dragging = false;
  p.data.pointerPress = nullptr;
  p.data.pointerDrag = nullptr;
  p.click = nullptr;
  // A finger that lifts leaves nothing hovered; the mouse stays where it is.
  if (pointerId != 0) {
    UpdateHover(p, nullptr);
    // Last, because p refers to the entry being erased.
    _pointers.erase(it);
  } else {
    UpdateHover(p, hit);
  }
}

// Down and up each do their own hit test, so a down handler that hides the button also prevents
// the click.
void UiSystem::Click(Vector2 position, int pointerId) {
  PointerDown(position, pointerId);
  PointerUp(position, pointerId);
}

void UiSystem::QueueCanvases(RenderQueue& queue, RenderDevice& device) {
  FollowRenderSize();
  RootCanvases(_canvases);
  ApplyScreenSize(_canvases);
  // Back to front: what is queued later belongs on top, the order that Raycast reads backwards.
  for (Canvas* canvas : _canvases) {
    _graphics.clear();
    CollectGraphics(canvas->GetSceneObject(), _graphics);
    for (Graphic* g : _graphics) g->QueueDraw(queue, device);
  }
}

void UiSystem::QueueItems(DrawContext& context) {
  // A context made for another engine is ignored.
  if (context.engine == _engine && _engine != nullptr) QueueCanvases(context.queue, context.device);
}

void UiSystem::OnPointerEvent(const PointerEvent& event) {
  // Input is read before this system's frame begins: a window resized since the last frame is
  // taken here, so the press lands where the player sees the button.
  FollowRenderSize();
  const int id = event.source == PointerSource::Touch ? event.pointerId + 1 : 0;
  switch (event.phase) {
    case PointerPhase::Down:
      PointerDown(event.position, id);
      // A finger or the mouse on a stick or fire button works that control; it is not the primary
      // pointer button.
      if (_input != nullptr) {
        auto it = _pointers.find(id);
        if (it != _pointers.end() && HandlerObject<OnScreenControl>(it->second.data.pointerEnter.Get()))
          _input->MarkTouchOnControl(event.pointerId);
      }
      break;
    case PointerPhase::Move:
      PointerMove(event.position, id);
      break;
    case PointerPhase::Up:
      PointerUp(event.position, id);
      break;
  }
}

}  // namespace Platform
