#pragma once
// Layer-mask tests. A mask is a 32-bit set in which layer n is bit n.

#include <cstdint>

namespace Korvane::Tools::LayerExtensions {

/// True when bit (layer mod 32) of `layerMask` is set; layer 33 tests bit 1, layer -1 bit 31.
constexpr bool Contains(std::uint32_t layerMask, int layer) {
  return (layerMask & (std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u))) != 0;
}

}  // namespace Korvane::Tools::LayerExtensions
