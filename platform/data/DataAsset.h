#pragma once
// DataAsset: shared configuration loaded from assets/data/<name>.json (e.g. upgrade prices).
// A subclass lists its fields in Describe and is registered with ComponentRegistry::RegisterDataAsset.

#include "platform/scene/Asset.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

class DataAsset : public Asset {
 public:
  static constexpr std::string_view KindName = "DataAsset";
  /// Lists the fields read from the file. Call the base first.
  virtual void Describe(FieldVisitor& visitor) {}
};

}  // namespace Platform
