/*
 * Builds a data asset in two steps: the "type" string picks a registered factory, then the new
 * object's own Describe lists the fields to fill from the same JSON object. Problems go to the
 * caller's error list.
 */
#include "platform/data/DataAssetReader.h"

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataAsset.h"
#include "platform/data/detail/ObjectReader.h"

namespace Platform {

std::string_view DataAssetReader::Kind() const {
  return DataAsset::KindName;
}

std::shared_ptr<Asset> DataAssetReader::ReadFile(const Json& j, AssetReadContext& context) {
  detail::BuildContext ctx(context.assets, context.file, context.errors);
  ctx.allowReferences = false;
  if (!j.is_object()) {
    ctx.Error("", "expected a data asset {\"type\": ..., fields...}, found " + JsonValues::Describe(j));
    return nullptr;
  }
  auto type = j.find("type");
  // The string check comes first because get<std::string>() throws on any other JSON type.
  if (type == j.end() || !type->is_string()) {
    ctx.Error("type", "missing \"type\" (the data asset type name)");
    return nullptr;
  }
  const auto* entry = ctx.assets.GetRegistry().FindDataAsset(type->get<std::string>());
  if (entry == nullptr) {
    ctx.Error("type", "unknown data asset type '" + type->get<std::string>() + "'");
    return nullptr;
  }
  std::shared_ptr<DataAsset> asset = entry->create();
  // The asset is returned whatever happens here. AssetLibrary::Read discards it when errors holds
  // a message.
  detail::ReadFields(ctx, j, "", {"type"}, [&asset](FieldVisitor& v) { asset->Describe(v); });
  return asset;
}

}  // namespace Platform
