#pragma once
// Reads data assets (data/<name>.json: {"type": ..., fields...}, see assets/SCHEMA.md) of the types
// registered with ComponentRegistry::RegisterDataAsset. Built into every ComponentRegistry.

#include "platform/data/AssetReader.h"

namespace Platform {

class DataAssetReader final : public AssetReader {
 public:
  std::string_view Kind() const override;
  std::string_view Folder() const override { return "data"; }
  std::string_view Noun() const override { return "data asset"; }
  std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) override;
};

}  // namespace Platform
