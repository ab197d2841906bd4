#pragma once
// Inspector annotation: the annotated field is shown read-only. Inert at run time.

namespace Korvane::Tools {

struct KVReadOnlyAttribute {
  KVReadOnlyAttribute() = default;
};

}  // namespace Korvane::Tools
