#pragma once
// Reads materials: materials/<name>.json, or a material written in place in a field
// ({"shader": ..., "colors": {...}, "floats": {...}, "textures": {...}}, see assets/SCHEMA.md).
// Registered by RegisterPlatformComponents.

#include "platform/data/AssetReader.h"

namespace Platform {

class MaterialReader final : public AssetReader {
 public:
  std::string_view Kind() const override;
  std::string_view Folder() const override { return "materials"; }
  std::string_view Noun() const override { return "material"; }
  std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) override;
  /// An inline material object; anything else but a name is a problem.
  std::shared_ptr<Asset> ReadValue(const Json& value, AssetReadContext& context,
                                   const std::string& path) override;
};

}  // namespace Platform
