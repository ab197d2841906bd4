#pragma once
// LoadErrors: the problems found in one data file, each already prefixed with the file and field
// path ("<file>: <field path>: <problem>").

#include <string>
#include <vector>

namespace Platform {

struct LoadErrors {
  std::vector<std::string> messages;
  bool Empty() const { return messages.empty(); }
  /// The messages, one per line.
  std::string Joined() const;
};

}  // namespace Platform
