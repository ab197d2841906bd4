#pragma once
// Drawable: anything that puts its own items into the frame's render queue: mesh, trail and bar
// renderers, world text labels, the main camera (which gives the frame its view), the feedback
// system's floating texts and particles, the user interface's canvases. The render subsystem knows
// this interface and the queue, not the drawable types.
//
// A drawable is listed from its construction to its destruction, enabled or not; each one decides
// every frame whether it draws (components: DrawContext::Sees). Drawables queue in ascending
// DrawOrder; equal orders in the order they were made. Mesh and sprite batches do not depend on the
// order; it fixes which of two items at the very same depth comes first, and that the camera speaks
// before everything else.

#include <cstdint>
#include <vector>

#include "platform/render/CameraView.h"

namespace Platform {

class Component;
class Engine;
class RenderDevice;
class RenderQueue;

/// When a drawable queues in the frame, lowest first.
enum class DrawOrder : std::uint8_t {
  View = 0,        ///< the main camera: sets the view and the culling mask
  Scene = 1,       ///< meshes and bars
  Trails = 2,      ///< ribbons
  WorldText = 3,   ///< labels floating in the world
  Effects = 4,     ///< feedback texts and particles
  Interface = 5,   ///< screen-space canvases, on top of everything
};
inline constexpr int DrawOrderCount = 6;

/// The frame being collected, as drawables see it.
struct DrawContext {
  const Engine* engine;  ///< the engine whose frame this is: drawables of another engine draw nothing
  RenderQueue& queue;
  RenderDevice& device;  ///< textures (fonts, sprites) are made on it
  CameraView view;       ///< the default view until the main camera sets its own
  std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< layers the camera sees (bit n: layer n)
  bool viewSet = false;                     ///< true once a camera set the view

  /// True when a component should draw: active and enabled, on a layer the camera sees (objects on
  /// layers outside 0..31 are always seen).
  bool Sees(const Component& component) const;
  /// True when the component belongs to this frame's engine (whatever its state).
  bool Owns(const Component& component) const;
  /// The main camera's view and culling mask for this frame.
  void SetView(const CameraView& cameraView, std::uint32_t mask);
};

class Drawable {
 public:
  virtual ~Drawable();
  /// Puts this frame's items into context.queue, or nothing. Called once per collected frame.
  virtual void QueueItems(DrawContext& context) = 0;

  /// Calls every live drawable's QueueItems, by DrawOrder, equal orders in the order they were made.
  static void QueueAll(DrawContext& context);

 protected:
  explicit Drawable(DrawOrder order);
  // A copy is a drawable of its own, listed anew.
  Drawable(const Drawable& other);
  Drawable& operator=(const Drawable&) { return *this; }

 private:
  // Closes the holes destroyed drawables left in a list and tells the rest their new indices.
  static void CloseHoles(std::vector<Drawable*>& items);

  DrawOrder _order;
  std::size_t _slot = 0;  // index in its order's list
};

}  // namespace Platform
