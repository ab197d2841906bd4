#pragma once
// ComponentCatalogue: every registered component type with its fields (name, type, default,
// allowed values or range, unit, description) and the components it needs, taken from the same
// field descriptions that load scene files, so the catalogue cannot drift from the loader.
// `zentrovan --list-components [--json]` prints it; docs/COMPONENTS.md is its Markdown form.

#include <string>

#include "platform/data/JsonValues.h"

namespace Platform {

class ComponentRegistry;

namespace ComponentCatalogue {

/// [{"type", "layer", "folder", "summary", "needs": [...], "fields": [{"name", "type", "default",
/// "values" | "range", "unit", "description", "fields" (of records and lists of records)}]}], in
/// layer, folder and type name order.
Json Build(const ComponentRegistry& registry);
/// The catalogue as plain text, one block per type.
std::string Text(const Json& catalogue);
/// The catalogue as Markdown, grouped by layer and folder (docs/COMPONENTS.md).
std::string Markdown(const Json& catalogue);

}  // namespace ComponentCatalogue
}  // namespace Platform
