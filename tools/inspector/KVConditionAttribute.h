#pragma once
// Inspector annotation: the annotated field depends on a flag field of the same component. Inert at run
// time; a field description may carry it for editor tooling.

#include <string>
#include <utility>

namespace Korvane::Tools {

struct KVConditionAttribute {
  /// Name of the flag field the annotated field depends on.
  std::string ConditionBoolean;
  /// Hide the field (rather than show it inactive) while the flag is false.
  bool Hidden = false;

  explicit KVConditionAttribute(std::string conditionBoolean)
      : ConditionBoolean(std::move(conditionBoolean)) {}
  KVConditionAttribute(std::string conditionBoolean, bool hideInInspector)
      : ConditionBoolean(std::move(conditionBoolean)), Hidden(hideInInspector) {}
};

}  // namespace Korvane::Tools
