#include "platform/graphics/MeshBatches.h"

#include <algorithm>

#include "platform/graphics/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {
// Layers outside 0..31 have no bit in the mask and count as seen, which also avoids an undefined
// shift. With mask 5 (bits 0 and 2), layer 2 is seen and layer 1 is not.
bool LayerSeen(const DrawContext& context, int layer) {
  return layer < 0 || layer > 31 || (context.cullingMask & (1u << layer)) != 0;
}
}  // namespace

MeshBatches& MeshBatches::Get() {
  // Never freed: a renderer destroyed during the process's exit still finds it.
  static MeshBatches* batches = new MeshBatches();
  return *batches;
}

MeshBatch& MeshBatches::BatchFor(const Engine& engine, MeshKind mesh, Shading shading, int layer) {
  for (const Keyed& k : _batches) {
    const MeshBatch& b = *k.batch;
    if (k.engine == &engine && b.GetMesh() == mesh && b.GetShading() == shading && b.GetLayer() == layer)
      return *k.batch;
  }
  // Each batch is allocated on its own, so the pointers renderers keep stay valid when this list
  // grows or is compacted.
  _batches.push_back({&engine, std::make_unique<MeshBatch>(mesh, shading, layer), 0});
  return *_batches.back().batch;
}

void MeshBatches::Enter(MeshRenderer& renderer) {
  MarkChanged(renderer);
}

void MeshBatches::MarkChanged(MeshRenderer& renderer) {
  // Already logged: many changes between two frames cost one refresh.
  if (renderer._changedIndex >= 0) return;
  renderer._changedIndex = static_cast<std::int32_t>(_changed.size());
  _changed.push_back(&renderer);
}

void MeshBatches::Leave(MeshRenderer& renderer) {
  if (renderer._changedIndex >= 0) {
    const auto i = static_cast<std::size_t>(renderer._changedIndex);
    renderer._changedIndex = -1;
    if (_refreshing) {
      // The collection walks the list by index: a hole, skipped, keeps its walk in step.
      _changed[i] = nullptr;
    } else {
      // Packed: the list holds no more than the renderers alive, however long nothing draws them.
      MeshRenderer* last = _changed.back();
      _changed.pop_back();
      if (i < _changed.size()) {
        _changed[i] = last;
        last->_changedIndex = static_cast<std::int32_t>(i);
      }
    }
  }
  TakeOut(renderer);
}

void MeshBatches::TakeOut(MeshRenderer& renderer) {
  if (renderer._batch != nullptr) {
    // Remove hands back the renderer that was moved into the freed slot, if there was one; it must
    // learn its new slot.
    if (void* moved = renderer._batch->Remove(renderer._slot))
      static_cast<MeshRenderer*>(moved)->_slot = renderer._slot;
    renderer._batch = nullptr;
  }
  if (renderer._translucentIndex >= 0) {
    const auto i = static_cast<std::size_t>(renderer._translucentIndex);
    // The last entry fills the gap: taking index 1 out of four moves entry 3 to 1. If the renderer
    // is itself last, it is assigned to itself, which is why its index is reset only afterwards.
    _translucent[i] = _translucent.back();
    _translucent[i]->_translucentIndex = static_cast<std::int32_t>(i);
    _translucent.pop_back();
    renderer._translucentIndex = -1;
  }
}

void MeshBatches::Refresh(MeshRenderer& renderer) {
  MeshInstance instance;
  Shading shading = Shading::Lit;
  const Color color = renderer.DrawnColor(shading);
  const Matrix4x4& model = renderer.GetTransform().LocalToWorldMatrix();
  std::copy(model.m.begin(), model.m.end(), instance.model);
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
  // Alpha 0.5 goes to the translucent list, alpha 0 to neither list, and alpha 1 on to a batch
  // below.
  if (color.a < 1.0f) {
    // Queued anew every frame, sorted by depth with the other translucent meshes.
    if (renderer._batch != nullptr) TakeOut(renderer);
    if (color.a > 0.0f && renderer._translucentIndex < 0) {
      renderer._translucentIndex = static_cast<std::int32_t>(_translucent.size());
      _translucent.push_back(&renderer);
    } else if (color.a <= 0.0f) {
      TakeOut(renderer);
    }
    return;
  }
  // A renderer that has become opaque must leave this list, or it would be drawn twice.
  if (renderer._translucentIndex >= 0) TakeOut(renderer);
  const SceneObject& object = renderer.GetSceneObject();
  MeshBatch* current = renderer._batch;
  // Most refreshes (a ball that moved) keep their batch: no look-up.
  MeshBatch& batch = current != nullptr && current->GetMesh() == renderer.GetMesh() &&
                             current->GetShading() == shading && current->GetLayer() == object.GetLayer()
                         ? *current
                         : BatchFor(object.GetEngine(), renderer.GetMesh(), shading, object.GetLayer());
  if (renderer._batch == &batch) {
    // Same batch, so the instance is overwritten in place and the slot stays.
    batch.Set(renderer._slot, instance);
    return;
  }
  // Must come before the two assignments below, since it finds the old place through _batch and
  // _slot.
  TakeOut(renderer);
  renderer._batch = &batch;
  renderer._slot = batch.Add(instance, &renderer);
}

void MeshBatches::QueueItems(DrawContext& context) {
  // What the last frame queued has reached the device that drew it; later changes stay logged.
  for (const Keyed& k : _batches) k.batch->TrimLog(k.queued);
  // By index: a refresh adds nothing to the list, but a hole may open where one left.
  _refreshing = true;
  for (std::size_t i = 0; i < _changed.size(); ++i) {
    MeshRenderer* r = _changed[i];
    if (r == nullptr) continue;
    r->_changedIndex = -1;
    Refresh(*r);
  }
  _refreshing = false;
  _changed.clear();
  // Empty batches of engines gone (their renderers all left) are dropped.
  std::erase_if(_batches, [&](const Keyed& k) { return k.engine != context.engine && k.batch->Size() == 0; });
  for (Keyed& k : _batches) {
    if (k.engine != context.engine) continue;
    k.queued = k.batch->Version();
    if (LayerSeen(context, k.batch->GetLayer())) context.queue.AddMeshBatch(*k.batch);
  }
  for (MeshRenderer* r : _translucent) {
    if (!context.Sees(*r)) continue;
    Shading shading = Shading::Lit;
    const Color color = r->DrawnColor(shading);
    context.queue.AddMesh(r->GetMesh(), r->GetTransform().LocalToWorldMatrix(), color, shading);
  }
}

// Counts opaque instances as of the last refresh; translucent renderers and newly entered ones are
// not included.
std::size_t MeshBatches::BatchedCount(const Engine& engine) const {
  std::size_t n = 0;
  for (const Keyed& k : _batches) {
    if (k.engine == &engine) n += k.batch->Size();
  }
  return n;
}

std::size_t MeshBatches::PendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(_changed.begin(), _changed.end(), [](auto* r) { return r != nullptr; }));
}

std::size_t MeshBatches::PendingListSize() const {
  return _changed.size();
}

}  // namespace Platform
