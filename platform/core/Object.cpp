#include "platform/core/Object.h"

namespace Platform {
namespace detail {

HandleId HandleTable::Acquire() {
  if (!_free.empty()) {
    std::uint32_t index = _free.back();
    _free.pop_back();
    return {index, _generations[index]};
  }
  _generations.push_back(1);
  return {static_cast<std::uint32_t>(_generations.size() - 1), 1};
}

void HandleTable::Release(HandleId id) {
  if (!IsAlive(id)) return;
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
