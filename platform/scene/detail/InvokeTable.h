#pragma once
// Internal: a component's delayed calls by name.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::detail {

struct InvokeTable {
  std::vector<std::pair<std::string, std::function<void()>>> entries;
  const std::function<void()>* Find(std::string_view name) const {
    for (const auto& [n, f] : entries) {
      if (n == name) return &f;
    }
    return nullptr;
  }
};

}  // namespace Platform::detail
