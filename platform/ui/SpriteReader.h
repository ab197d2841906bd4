#pragma once
// Reads user-interface sprites written in fields: a picture name under resources/ ("ui/coin"), or
// a shape {"color": ..., "cornerRadius": 24} that the shader draws, optionally over a "picture".
// Sprites have no files of their own. Registered by RegisterPlatformComponents.

#include "platform/data/AssetReader.h"

namespace Platform {

class SpriteReader final : public AssetReader {
 public:
  std::string_view Kind() const override;
  std::string_view Folder() const override { return {}; }
  std::string_view Noun() const override { return "sprite"; }
  /// A sprite file reads as a field's value does.
  std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) override;
  std::shared_ptr<Asset> ReadValue(const Json& value, AssetReadContext& context,
                                   const std::string& path) override;
};

}  // namespace Platform
