#include "platform/data/ComponentCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform::ComponentCatalogue {

namespace {

// The order layers stand in, bottom up.
int LayerRank(const std::string& layer) {
  static const char* const order[] = {"platform", "core", "tools", "engine", "play", "game", "arena", "app"};
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
    if (layer == order[i]) return i;
  return static_cast<int>(std::size(order));
}

std::string Number(double d) {
  if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream out;
  out << d;
  return out.str();
}

// A float as a file would write it: 0.1, not 0.100000001; 2, not 2.0.
Json NumberJson(float f) {
  const double d = std::stod(Number(f));
  if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
  return d;
}

Json Floats(std::initializer_list<float> values) {
  Json a = Json::array();
  for (float f : values) a.push_back(NumberJson(f));
  return a;
}

// Deep enough for a brain: States[].Transitions.array[].Decision.
constexpr int MaxDepth = 8;

// Lists one class's fields with their defaults as a freshly made instance holds them.
class CatalogueVisitor final : public FieldVisitor {
 public:
  explicit CatalogueVisitor(int depth = 0) : _depth(depth) {}

  Json fields = Json::array();

  void Visit(std::string_view name, bool& v) override { Add(name, "bool", v); }
  void Visit(std::string_view name, int& v) override { Add(name, "int", v); }
  void Visit(std::string_view name, std::uint32_t& v) override {
    Add(name, Info().layerMask ? "layer mask" : "uint", v);
  }
  void Visit(std::string_view name, float& v) override { Add(name, "float", NumberJson(v)); }
  void Visit(std::string_view name, std::string& v) override { Add(name, "text", v); }
  void Visit(std::string_view name, Vector2& v) override { Add(name, "[x, y]", Floats({v.x, v.y})); }
  void Visit(std::string_view name, Vector3& v) override { Add(name, "[x, y, z]", Floats({v.x, v.y, v.z})); }
  void Visit(std::string_view name, Vector4& v) override {
    Add(name, "[x, y, z, w]", Floats({v.x, v.y, v.z, v.w}));
  }
  void Visit(std::string_view name, Color& v) override { Add(name, "colour", Floats({v.r, v.g, v.b, v.a})); }
  void Visit(std::string_view name, Quaternion& v) override {
    Vector3 e = v.EulerAngles();
    Add(name, "rotation (Euler degrees)", Floats({e.x, e.y, e.z}));
  }
  void VisitEnum(std::string_view name, EnumField& field) override {
    Json values = Json::array();
    Json value = field.Get();
    for (const auto& e : field.Entries()) {
      values.push_back(e.name);
      if (e.value == field.Get()) value = e.name;
    }
    Add(name, "enum", value)["values"] = values;
  }
  void VisitReference(std::string_view name, ReferenceField& field) override {
    std::string type = "reference to an object";
    if (field.IsComponentReference()) {
      const std::string* target = ComponentTypes::FindName(field.TargetType());
      type = "reference to a " + (target != nullptr ? *target : std::string("component"));
    }
    Add(name, type, nullptr);
  }
  void VisitAsset(std::string_view name, AssetField& field) override {
    auto asset = field.Get();
    Add(name, std::string(field.Kind().empty() ? "asset" : field.Kind()) + " asset",
        asset ? Json(asset->GetName()) : Json(nullptr));
  }
  void VisitList(std::string_view name, ListField& field) override {
    // The element's type comes from one element, made for the purpose when the list is empty.
    const std::size_t size = field.Size();
    if (size == 0) field.Resize(1);
    CatalogueVisitor element(_depth + 1);
    element._elementInfo = &Info();
    if (_depth < MaxDepth) field.VisitElement(0, element);
    Json defaults = Json::array();
    for (std::size_t i = 0; i < size && _depth < MaxDepth; ++i) {
      CatalogueVisitor each(_depth + 1);
      field.VisitElement(i, each);
      if (!each.fields.empty()) defaults.push_back(each.fields.back()["default"]);
    }
    if (size == 0) field.Resize(0);
    Json elementField = element.fields.empty() ? Json::object() : element.fields.back();
    Json& f = Add(name, "list of " + elementField.value("type", std::string("values")), defaults);
    for (const char* key : {"values", "fields"})
      if (elementField.contains(key)) f[key] = elementField[key];
  }
  void VisitRecord(std::string_view name, RecordField& field) override {
    CatalogueVisitor inner(_depth + 1);
    if (_depth < MaxDepth) field.Visit(inner);
    Json defaults = Json::object();
    for (const auto& f : inner.fields) defaults[f["name"].get<std::string>()] = f["default"];
    Add(name, "record", defaults)["fields"] = inner.fields;
  }

 private:
  Json& Add(std::string_view name, const std::string& type, Json value) {
    const FieldInfo& info = Info();
    Json f = {{"name", std::string(name)}, {"type", type}, {"default", std::move(value)}};
    if (info.HasMin() || info.HasMax()) {
      f["range"] = {{"min", info.HasMin() ? NumberJson(static_cast<float>(info.min)) : Json(nullptr)},
                    {"max", info.HasMax() ? NumberJson(static_cast<float>(info.max)) : Json(nullptr)}};
    }
    if (!info.unit.empty()) f["unit"] = std::string(info.unit);
    if (!info.description.empty()) f["description"] = std::string(info.description);
    fields.push_back(std::move(f));
    return fields.back();
  }
  int _depth;
};

std::string RangeText(const Json& range) {
  const bool lo = !range["min"].is_null(), hi = !range["max"].is_null();
  if (lo && hi) return Number(range["min"].get<double>()) + " to " + Number(range["max"].get<double>());
  if (lo) return Number(range["min"].get<double>()) + " or more";
  return Number(range["max"].get<double>()) + " or less";
}

// What may go in a field beyond its type: its values, its range, or how a mask is written.
std::string AllowedText(const Json& f) {
  if (f.contains("values")) {
    std::string out;
    for (const auto& v : f["values"]) out += (out.empty() ? "" : ", ") + v.get<std::string>();
    return out;
  }
  if (f.contains("range")) return RangeText(f["range"]);
  if (f["type"] == "layer mask") return "a number, or a list of layer names";
  return {};
}

std::string DefaultText(const Json& value) {
  if (value.is_null()) return "none";
  if (value.is_string()) return value.get<std::string>().empty() ? "\"\"" : value.get<std::string>();
  return value.dump();
}

void TextFields(std::ostringstream& out, const Json& fields, const std::string& indent) {
  for (const auto& f : fields) {
    out << indent << f["name"].get<std::string>() << " (" << f["type"].get<std::string>() << ", default "
        << DefaultText(f["default"]);
    if (std::string allowed = AllowedText(f); !allowed.empty()) out << "; " << allowed;
    if (f.contains("unit")) out << "; " << f["unit"].get<std::string>();
    out << ")";
    if (f.contains("description")) out << ": " << f["description"].get<std::string>();
    out << "\n";
    if (f.contains("fields")) TextFields(out, f["fields"], indent + "  ");
  }
}

std::string Cell(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void MarkdownFields(std::ostringstream& out, const Json& fields, const std::string& prefix) {
  for (const auto& f : fields) {
    const std::string name = prefix + f["name"].get<std::string>();
    out << "| `" << name << "` | " << Cell(f["type"].get<std::string>()) << " | `"
        << Cell(DefaultText(f["default"])) << "` | " << Cell(AllowedText(f)) << " | "
        << Cell(f.value("unit", std::string())) << " | " << Cell(f.value("description", std::string()))
        << " |\n";
    if (f.contains("fields")) {
      const bool list = f["type"].get<std::string>().starts_with("list of");
      MarkdownFields(out, f["fields"], name + (list ? "[]." : "."));
    }
  }
}

}  // namespace

Json Build(const ComponentRegistry& registry) {
  Json types = Json::array();
  for (const auto* entry : registry.Components()) {
    std::unique_ptr<Component> made = entry->create();
    CatalogueVisitor visitor;
    made->Describe(visitor);
    const std::string& folder = entry->doc.folder;
    Json needs = Json::array();
    for (const auto& need : entry->doc.needs) {
      Json n = {{"what", need.what}, {"where", need.PlaceText()}, {"add", need.add}};
      if (need.applies) n["conditional"] = true;
      needs.push_back(std::move(n));
    }
    types.push_back({{"type", entry->name},
                     {"layer", folder.substr(0, folder.find('/'))},
                     {"folder", folder},
                     {"summary", entry->doc.summary},
                     {"needs", std::move(needs)},
                     {"fields", std::move(visitor.fields)}});
  }
  std::stable_sort(types.begin(), types.end(), [](const Json& a, const Json& b) {
    const std::string la = a["layer"], lb = b["layer"];
    if (LayerRank(la) != LayerRank(lb)) return LayerRank(la) < LayerRank(lb);
    if (a["folder"] != b["folder"]) return a["folder"] < b["folder"];
    return a["type"] < b["type"];
  });
  return types;
}

std::string Text(const Json& catalogue) {
  std::ostringstream out;
  for (const auto& t : catalogue) {
    out << t["type"].get<std::string>() << "  [" << t["folder"].get<std::string>() << "]";
    if (!t["summary"].get<std::string>().empty()) out << "  " << t["summary"].get<std::string>();
    out << "\n";
    for (const auto& n : t["needs"])
      out << "  needs " << n["what"].get<std::string>() << " " << n["where"].get<std::string>() << "\n";
    TextFields(out, t["fields"], "  ");
    out << "\n";
  }
  return out.str();
}

std::string Markdown(const Json& catalogue) {
  std::ostringstream out;
  out << "# Components\n\n"
         "Every component type a scene or template file can use, with its fields: type, default, the "
         "values or range it accepts, its unit and what it does. This file is generated from the same "
         "field descriptions that load the files; do not edit it by hand. After changing a component, "
         "regenerate it with\n\n"
         "    build/dev/app/zentrovan --list-components --markdown > docs/COMPONENTS.md\n\n"
         "A component is written in a file as `{\"type\": \"<type>\", \"<field>\": <value>, ...}`; fields "
         "left out keep their default. A layer mask takes a number (bit n is layer n) or a list of layer "
         "names (`[\"Ground\", \"Platforms\"]`) from the scene's layer settings. A reference names an "
         "object of the same file by path (`\"Parent/Child\"`, `\"#id\"`).\n\n";
  std::string layer, folder;
  for (const auto& t : catalogue) {
    if (t["layer"] != layer) {
      layer = t["layer"];
      out << "## " << (layer.empty() ? std::string("other") : layer) << "\n\n";
    }
    if (t["folder"] != folder) {
      folder = t["folder"];
      out << "### " << (folder.empty() ? std::string("other") : folder) << "\n\n";
    }
    out << "#### " << t["type"].get<std::string>() << "\n\n";
    if (!t["summary"].get<std::string>().empty()) out << t["summary"].get<std::string>() << "\n\n";
    for (const auto& n : t["needs"]) {
      out << "- Needs " << n["what"].get<std::string>() << " " << n["where"].get<std::string>()
          << (n.contains("conditional") ? " (depending on its fields)" : "") << ".\n";
    }
    if (!t["needs"].empty()) out << "\n";
    if (t["fields"].empty()) {
      out << "No fields.\n\n";
      continue;
    }
    out << "| field | type | default | allowed | unit | description |\n|---|---|---|---|---|---|\n";
    MarkdownFields(out, t["fields"], "");
    out << "\n";
  }
  return out.str();
}

}  // namespace Platform::ComponentCatalogue
