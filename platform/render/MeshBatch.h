#pragma once
// MeshBatch: instances of one mesh kind and shading kept from frame to frame, one slot per owner
// (mesh renderers), so a frame in which nothing moved costs nothing. Removing a slot moves the last
// instance into it, so the instances stay packed. Every change is logged by slot: a device keeps its
// own copy of the instances and applies only the slots changed since it last drew the batch
// (RenderDevice::DrawMeshBatch); the collection trims what the last frame drew from the log.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace Platform {

class MeshBatch {
 public:
  MeshBatch(MeshKind mesh, Shading shading, int layer);
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  MeshKind GetMesh() const { return _mesh; }
  Shading GetShading() const { return _shading; }
  /// Layer of the objects whose instances it holds (cameras filter by it).
  int GetLayer() const { return _layer; }

  /// Appends an instance owned by owner; returns its slot.
  std::uint32_t Add(const MeshInstance& instance, void* owner);
  /// Overwrites the instance in a slot.
  void Set(std::uint32_t slot, const MeshInstance& instance);
  /// Removes a slot; the last instance moves into it. Returns the owner of the instance that moved
  /// (now at `slot`), or nullptr when the removed slot was the last.
  void* Remove(std::uint32_t slot);

  std::span<const MeshInstance> Instances() const { return _instances; }
  std::size_t Size() const { return _instances.size(); }
  void* OwnerAt(std::uint32_t slot) const { return _owners[slot]; }

  /// Unique in the run (never reused), for device caches.
  std::uint64_t Serial() const { return _serial; }
  /// Counts changes since the batch was made.
  std::uint64_t Version() const { return _logBase + _log.size(); }
  /// The slots changed after `version` (in change order, maybe repeated; some may lie beyond the
  /// current size), or false when the log no longer reaches back that far.
  bool ChangedSince(std::uint64_t version, std::span<const std::uint32_t>& slots) const;
  /// Forgets the changes up to `version` (a device that drew them keeps up; one behind reloads).
  void TrimLog(std::uint64_t version);

 private:
  void Log(std::uint32_t slot);

  MeshKind _mesh;
  Shading _shading;
  int _layer;
  std::uint64_t _serial;
  std::vector<MeshInstance> _instances;
  std::vector<void*> _owners;
  std::vector<std::uint32_t> _log;
  std::uint64_t _logBase = 0;
};

}  // namespace Platform
