#pragma once
// Liveness slots behind Ref<T>: every engine object owns one slot; destroying it bumps the slot's
// generation, so every handle taken earlier compares empty without touching the freed object.

#include <cstdint>
#include <vector>

namespace Platform::detail {

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
};

class HandleTable {
 public:
  static HandleId Acquire();
  static void Release(HandleId id);
  static bool IsAlive(HandleId id) {
    return id.generation != 0 && id.index < _generations.size() && _generations[id.index] == id.generation;
  }

 private:
  static inline std::vector<std::uint32_t> _generations;
  static inline std::vector<std::uint32_t> _free;
};

}  // namespace Platform::detail
