/*
 * Builds a template from one JSON object tree, running the same passes over it as a scene gets.
 */
#include "platform/data/TemplateReader.h"

#include "platform/data/detail/ObjectReader.h"
#include "platform/scene/Template.h"

namespace Platform {

std::string_view TemplateReader::Kind() const {
  return Template::KindName;
}

std::shared_ptr<Asset> TemplateReader::ReadFile(const Json& value, AssetReadContext& context) {
  detail::BuildContext ctx(context.assets, context.file, context.errors);
  // Makes reference paths start at the template's root, so it must be set before references are
  // resolved.
  ctx.templateMode = true;
  detail::BuildObject(ctx, value, "", nullptr, 0);
  if (ctx.errors.Empty()) detail::ResolveReferences(ctx);
  if (ctx.errors.Empty()) detail::CheckComponents(ctx);
  if (ctx.errors.Empty()) detail::WarnOfMissingNeeds(ctx);
  if (!ctx.errors.Empty() || ctx.objects.empty()) return nullptr;
  return std::make_shared<Template>(std::move(ctx.objects));
}

}  // namespace Platform
