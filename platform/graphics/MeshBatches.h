#pragma once
// MeshBatches: where live mesh renderers keep their instances from frame to frame. Opaque ones sit
// in one MeshBatch per engine, mesh kind, shading and layer (one draw call each, drawn by the device
// from its kept copy); translucent ones in a short list queued anew every frame (they are sorted by
// depth). A renderer is refreshed only when it is told that its transform, material, mesh or layer
// changed, so a frame in which the picture stood still visits none of its blocks. This is the one
// drawable standing for every mesh renderer (DrawOrder::Scene).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/MeshBatch.h"

namespace Platform {

class Engine;
class MeshRenderer;

class MeshBatches final : public Drawable {
 public:
  /// The one set of the process (its batches are kept per engine).
  static MeshBatches& Get();

  /// Refreshes the renderers that changed, then queues the batches the camera sees and the
  /// translucent renderers it sees.
  void QueueItems(DrawContext& context) override;

  /// Instances of this engine's renderers kept in batches now, and renderers drawn translucent.
  std::size_t BatchedCount(const Engine& engine) const;
  std::size_t TranslucentCount() const { return _translucent.size(); }
  /// Renderers waiting for their refresh at the next collection.
  std::size_t PendingCount() const;
  /// Entries of the list of renderers to refresh, holes included: never more than the renderers alive.
  std::size_t PendingListSize() const;

  // Internal, for MeshRenderer: a renderer comes to life (refreshed at the next collection), leaves
  // (at once: nothing of it is drawn from now on), or changed.
  void Enter(MeshRenderer& renderer);
  void Leave(MeshRenderer& renderer);
  void MarkChanged(MeshRenderer& renderer);

 private:
  MeshBatches() : Drawable(DrawOrder::Scene) {}
  struct Keyed {
    const Engine* engine;
    std::unique_ptr<MeshBatch> batch;
    std::uint64_t queued = 0;  // the batch's version when the last frame queued it
  };
  MeshBatch& BatchFor(const Engine& engine, MeshKind mesh, Shading shading, int layer);
  void Refresh(MeshRenderer& renderer);
  void TakeOut(MeshRenderer& renderer);

  std::vector<Keyed> _batches;
  std::vector<MeshRenderer*> _changed;      // to refresh; nullptr where one left meanwhile
  std::vector<MeshRenderer*> _translucent;  // packed: the last moves into a hole
  bool _refreshing = false;                 // inside the collection's walk of _changed
};

}  // namespace Platform
