#pragma once
// Copies the described fields of one object onto another of the same class (cloning).

#include <functional>
#include <unordered_map>

#include "platform/scene/FieldVisitor.h"

namespace Platform {

/// Maps objects of a cloned tree to their clones; references to anything else are kept.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

/// Copies every field that describeSource lists onto the matching field of describeTarget. Both must
/// list the same fields in the same order (two objects of one class do).
void CopyFields(const std::function<void(FieldVisitor&)>& describeSource,
                const std::function<void(FieldVisitor&)>& describeTarget, const ObjectRemap& remap);

}  // namespace Platform
