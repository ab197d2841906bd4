// The shared collision geometry: one Bullet shape for each size of box, sphere and capsule in use.
#include <algorithm>
#include <cstdint>

#include "platform/core/StdCompat.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace Platform::detail {

std::size_t GeometryKeyHash::operator()(const GeometryKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.kind);
  for (float f : {k.a, k.b, k.c}) h = h * 1000003u ^ Platform::BitCast<std::uint32_t>(f);
  return h;
}

GeometryCache::~GeometryCache() = default;

GeometryCache::Entry* GeometryCache::Acquire(const GeometryKey& key) {
  if (_last != nullptr && _last->key == key) {
    ++_last->users;
    return _last;
  }
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    std::unique_ptr<btCollisionShape> shape;
    switch (key.kind) {
      case 0: {
        auto box = std::make_unique<btBoxShape>(btVector3(key.a, key.b, key.c));
        // Sweeps see a box rounded by its margin: at the seam between two touching blocks a rounded
        // edge would turn a ball's bounce. Boxes meet boxes through Bullet's exact box-box test, so a
        // thin margin costs nothing there.
        box->setMargin(std::min(0.002f, 0.2f * std::min({key.a, key.b, key.c})));
        shape = std::move(box);
        break;
      }
      case 1:
        shape = std::make_unique<btSphereShape>(key.a);
        break;
      case 2:
        shape = std::make_unique<btCapsuleShapeX>(key.a, key.b - 2.0f * key.a);
        break;
      case 3:
        shape = std::make_unique<btCapsuleShape>(key.a, key.b - 2.0f * key.a);
        break;
      default:
        shape = std::make_unique<btCapsuleShapeZ>(key.a, key.b - 2.0f * key.a);
        break;
    }
    it = _entries.emplace(key, Entry{std::move(shape), key, 0}).first;
  }
  ++it->second.users;
  _last = &it->second;
  return _last;
}

void GeometryCache::Release(Entry* entry) {
  if (entry == nullptr || --entry->users > 0) return;
  if (_last == entry) _last = nullptr;
  _entries.erase(entry->key);
}

}  // namespace Platform::detail
