#pragma once
// Copies the described fields of one object onto another of the same class (cloning).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace Platform {

/// Maps objects of a cloned tree to their clones; references to anything else are kept. A flat
/// list, sorted once it is filled: a tree holds a handful of objects and is cloned thousands of times.
class ObjectRemap {
 public:
  /// Empties the map, keeping its room.
  void Clear() {
    _pairs.clear();
    _sorted = true;
  }
  void Reserve(std::size_t count) { _pairs.reserve(count); }
  void Add(const Object* original, Object* clone);
  /// The clone of original, or nullptr when original is not in the cloned tree.
  Object* Find(const Object* original) const;

 private:
  void Sort() const;
  mutable std::vector<std::pair<const Object*, Object*>> _pairs;
  mutable bool _sorted = true;
};

/// Copies every field that describeSource lists onto the matching field of describeTarget. Both must
/// list the same fields in the same order (two objects of one class do); where they differ, fields
/// are matched by position and those of another kind are skipped.
void CopyFields(const std::function<void(FieldVisitor&)>& describeSource,
                const std::function<void(FieldVisitor&)>& describeTarget, const ObjectRemap& remap);

}  // namespace Platform
