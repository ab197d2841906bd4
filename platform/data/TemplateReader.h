#pragma once
// Reads templates (templates/<name>.json: one object tree, see assets/SCHEMA.md). Built into every
// ComponentRegistry, since scene files cannot do without templates.

#include "platform/data/AssetReader.h"

namespace Platform {

class TemplateReader final : public AssetReader {
 public:
  std::string_view Kind() const override;
  std::string_view Folder() const override { return "templates"; }
  std::string_view Noun() const override { return "template"; }
  std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) override;
};

}  // namespace Platform
