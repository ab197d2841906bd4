#pragma once
// Drawable: anything that puts its own items into the frame's render queue: mesh, trail and bar
// renderers, world text labels, the main camera (which gives the frame its view), the feedback
// system's floating texts and particles, the user interface's canvases. The render subsystem knows
// this interface and the queue, not the drawable types.
//
// Drawables are kept in one list per DrawOrder, so a frame visits only what may draw: a subsystem
// (feedback, interface) is listed from its construction to its destruction; a component that draws
// (renderers, labels, cameras) is listed only while it is active and enabled (SetListed from its
// OnLiveChanged), and still checks each frame whether its camera sees it (DrawContext::Sees).
// Drawables queue in ascending DrawOrder; equal orders in the order they were listed. Mesh and
// sprite batches do not depend on the order; it fixes which of two items at the very same depth
// comes first, and that the camera speaks before everything else. Mesh renderers are not listed
// here: they keep their instances in mesh batches (platform/render/MeshBatches.h).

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
  View = 0,       ///< the main camera: sets the view and the culling mask
  Scene = 1,      ///< meshes and bars
  Trails = 2,     ///< ribbons
  WorldText = 3,  ///< labels floating in the world
  Effects = 4,    ///< feedback texts and particles
  Interface = 5,  ///< screen-space canvases, on top of everything
};
inline constexpr int DrawOrderCount = 6;

/// The frame being collected, as drawables see it.
struct DrawContext {
  const Engine* engine;  ///< the engine whose frame this is: drawables of another engine draw nothing
  RenderQueue& queue;
  RenderDevice& device;                     ///< textures (fonts, sprites) are made on it
  CameraView view;                          ///< the default view until the main camera sets its own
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

  /// Calls every listed drawable's QueueItems, by DrawOrder, equal orders in the order listed.
  static void QueueAll(DrawContext& context);
  /// Drawables listed now in that order (for tests and tools).
  static std::size_t ListedCount(DrawOrder order);

  bool IsListed() const { return _slot != Unlisted; }

 protected:
  /// listed: listed from now on (subsystems); false: only once SetListed(true) is called.
  explicit Drawable(DrawOrder order, bool listed = true);
  // A copy is a drawable of its own, listed anew when the original was.
  Drawable(const Drawable& other);
  Drawable& operator=(const Drawable&) { return *this; }

  /// Adds this drawable at the end of its order's list, or takes it out (nothing if already so).
  void SetListed(bool listed);

 private:
  static constexpr std::size_t Unlisted = static_cast<std::size_t>(-1);
  // Closes the holes unlisted drawables left in a list and tells the rest their new indices.
  static void CloseHoles(std::vector<Drawable*>& items);

  DrawOrder _order;
  std::size_t _slot = Unlisted;  // index in its order's list
};

}  // namespace Platform
