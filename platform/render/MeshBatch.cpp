/*
 * Keeps mesh instances and their owners in two parallel, packed arrays and records the slot of
 * each write in a log. Add, Set and a Remove that moves an instance go through Log, which advances
 * Version(). A drawer hands the version it last saw to ChangedSince and gets the slots written
 * since, or false, which means it must copy all instances again.
 */
#include "platform/render/MeshBatch.h"

#include <algorithm>
#include <atomic>

namespace Platform {
namespace {
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

MeshBatch::MeshBatch(MeshKind mesh, Shading shading, int layer)
    : _mesh(mesh), _shading(shading), _layer(layer), _serial(nextSerial.fetch_add(1)) {}

std::uint32_t MeshBatch::Add(const MeshInstance& instance, void* owner) {
  const auto slot = static_cast<std::uint32_t>(_instances.size());
  _instances.push_back(instance);
  _owners.push_back(owner);
  Log(slot);
  return slot;
}

void MeshBatch::Set(std::uint32_t slot, const MeshInstance& instance) {
  _instances[slot] = instance;
  Log(slot);
}

void* MeshBatch::Remove(std::uint32_t slot) {
  const auto last = static_cast<std::uint32_t>(_instances.size() - 1);
  void* moved = nullptr;
  // With four instances, removing slot 1 copies slot 3 into it and logs slot 1; removing slot 3
  // logs nothing and only shrinks the arrays.
  if (slot != last) {
    _instances[slot] = _instances[last];
    _owners[slot] = _owners[last];
    moved = _owners[slot];
    Log(slot);
  }
  _instances.pop_back();
  _owners.pop_back();
  return moved;
}

void MeshBatch::Log(std::uint32_t slot) {
  // A log longer than the batch is no cheaper to apply than a reload: start over.
  if (_log.size() > _instances.size() + 64) TrimLog(Version());
  _log.push_back(slot);
}

bool MeshBatch::ChangedSince(std::uint64_t version, std::span<const std::uint32_t>& slots) const {
  if (version < _logBase || version > Version()) return false;
  slots = std::span<const std::uint32_t>(_log).subspan(static_cast<std::size_t>(version - _logBase));
  return true;
}

void MeshBatch::TrimLog(std::uint64_t version) {
  if (version <= _logBase) return;
  const auto count = static_cast<std::size_t>(std::min(version, Version()) - _logBase);
  _log.erase(_log.begin(), _log.begin() + static_cast<std::ptrdiff_t>(count));
  // The base grows by as much as the log shrinks, so Version() is unchanged by trimming.
  _logBase += count;
}

}  // namespace Platform
