#include "platform/core/Object.h"

#include "platform/log/Assert.h"

namespace Platform {
namespace detail {

HandleId HandleTable::Acquire() {
  if (!_free.empty()) {
    std::uint32_t index = _free.back();
    _free.pop_back();
    return {index, _generations[index]};
  }
  _generations.push_back(1);
  // Every slot may come free at once: room for that now, so releasing (a death) never allocates.
  if (_free.capacity() < _generations.capacity()) _free.reserve(_generations.capacity());
  return {static_cast<std::uint32_t>(_generations.size() - 1), 1};
}

void HandleTable::Release(HandleId id) {
  // Only an object's destructor releases its own slot, once; a second release would free a slot
  // that a newer object may already hold.
  ZV_ASSERT(IsAlive(id), "HandleTable", "an object's handle was released twice");
  std::uint32_t& g = _generations[id.index];
  g = g == UINT32_MAX ? 1 : g + 1;
  _free.push_back(id.index);
}

}  // namespace detail

namespace {
std::int64_t g_nextId = 1;
}

Object::Object() : _handle(detail::HandleTable::Acquire()), _id(g_nextId++) {}

Object::~Object() {
  detail::HandleTable::Release(_handle);
}

}  // namespace Platform
