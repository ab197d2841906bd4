#include "platform/data/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/LoadProblems.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace Platform {

using Json = nlohmann::json;

std::string LoadErrors::Joined() const {
  std::string out;
  for (const auto& m : messages) {
    if (!out.empty()) out += '\n';
    out += m;
  }
  return out;
}

namespace {

constexpr std::size_t MaxErrors = 50;
constexpr int MaxDepth = 48;

std::string Join(const std::string& path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return path + "." + std::string(key);
}
std::string Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    default:
      return "an unreadable value";
  }
}

// A component built from the file, checked once its references are resolved.
struct BuiltComponent {
  Component* component;
  std::string path;
};

struct PendingReference {
  std::unique_ptr<ReferenceField> field;
  Json value;
  std::string path;
};

// Everything one file builds, kept apart from the running scenes until it has loaded without error.
struct BuildContext {
  BuildContext(AssetLibrary& a, std::string f, LoadErrors& e) : assets(a), file(std::move(f)), errors(e) {}
  AssetLibrary& assets;
  std::string file;
  LoadErrors& errors;
  bool templateMode = false;                          // references are relative to the template's root
  bool allowReferences = true;                        // data assets and materials hold no scene references
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order, depth first
  std::vector<SceneObject*> roots;
  std::unordered_map<std::string, SceneObject*> ids;
  std::vector<PendingReference> references;
  std::vector<BuiltComponent> components;

  void Error(const std::string& path, const std::string& message) {
    if (errors.messages.size() == MaxErrors)
      errors.messages.push_back(file + ": too many problems; the rest are not listed");
    if (errors.messages.size() >= MaxErrors) return;
    errors.messages.push_back(file + ": " + (path.empty() ? std::string() : path + ": ") + message);
  }
};

bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadFloats(const Json& j, float* out, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!ReadFloat(j[i], out[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
  }
  float c[4] = {0, 0, 0, 1};
  if (j.is_array() && j.size() == 3) {
    if (!ReadFloats(j, c, 3)) return false;
  } else if (!ReadFloats(j, c, 4)) {
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::shared_ptr<Material> BuildMaterial(const Json& j, BuildContext& ctx, const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected a material (an object)");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    std::string p = Join(path, key);
    if (key == "name") {
      if (!value.is_string()) {
        ctx.Error(p, "expected a string");
        ok = false;
      } else {
        m->SetName(value.get<std::string>());
      }
    } else if (key == "shader") {
      if (!value.is_string()) {
        ctx.Error(p, "expected a string");
        ok = false;
      } else {
        m->SetShader(value.get<std::string>());
      }
    } else if (key == "colors" || key == "floats" || key == "textures") {
      if (!value.is_object()) {
        ctx.Error(p, "expected an object of named properties");
        ok = false;
        continue;
      }
      for (const auto& [prop, v] : value.items()) {
        std::string pp = Join(p, prop);
        if (key == "colors") {
          Color c;
          if (!ReadColor(v, c)) {
            ctx.Error(pp, "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")");
            ok = false;
          } else {
            m->SetColor(prop, c);
          }
        } else if (key == "floats") {
          float f;
          if (!ReadFloat(v, f)) {
            ctx.Error(pp, "expected a number");
            ok = false;
          } else {
            m->SetFloat(prop, f);
          }
        } else if (!v.is_string()) {
          ctx.Error(pp, "expected a resource name");
          ok = false;
        } else {
          m->SetTexture(prop, v.get<std::string>());
        }
      }
    } else {
      ctx.Error(p, "unknown material key (expected name, shader, colors, floats, textures)");
      ok = false;
    }
  }
  return ok ? m : nullptr;
}

// A user-interface sprite: a picture name under resources/ ("ui/coin"), or an inline shape
// {"color": ..., "cornerRadius": 24} that the shader draws, optionally over a "picture".
std::shared_ptr<Sprite> BuildSprite(const Json& j, BuildContext& ctx, const std::string& path) {
  auto picture = [&](const std::string& name, const std::string& p) -> std::shared_ptr<Sprite> {
    std::shared_ptr<Image> image = Resources::LoadImage(name);
    std::shared_ptr<Sprite> sprite = image ? Sprite::FromImage(*image) : nullptr;
    if (!sprite) ctx.Error(p, "picture '" + name + "' could not be loaded");
    return sprite;
  };
  if (j.is_string()) return picture(j.get<std::string>(), path);
  if (!j.is_object()) {
    ctx.Error(path, "expected a picture name or a shape ({\"color\": ..., \"cornerRadius\": ...})");
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite;
  if (auto it = j.find("picture"); it != j.end()) {
    if (!it->is_string()) {
      ctx.Error(Join(path, "picture"), "expected a picture name");
      return nullptr;
    }
    sprite = picture(it->get<std::string>(), Join(path, "picture"));
    if (!sprite) return nullptr;
  } else {
    sprite = Sprite::Shape(Color::White());
  }
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    const std::string p = Join(path, key);
    if (key == "picture") continue;
    if (key == "name" || key == "smooth") {
      if (key == "name" ? !value.is_string() : !value.is_boolean()) {
        ctx.Error(p, key == "name" ? "expected a string" : "expected true or false");
        ok = false;
      } else if (key == "name") {
        sprite->SetName(value.get<std::string>());
      } else {
        sprite->smooth = value.get<bool>();
      }
    } else if (key == "color") {
      if (!ReadColor(value, sprite->color)) {
        ctx.Error(p, "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")");
        ok = false;
      }
    } else if (key == "cornerRadius") {
      if (!ReadFloat(value, sprite->cornerRadius) || sprite->cornerRadius < 0.0f) {
        ctx.Error(p, "expected a number of 0 or more");
        ok = false;
      }
    } else {
      ctx.Error(p, "unknown sprite key (expected name, picture, color, cornerRadius, smooth)");
      ok = false;
    }
  }
  return ok ? sprite : nullptr;
}

// Reads the fields a class describes from one JSON object (or, for list elements, one value).
class JsonReader final : public FieldVisitor {
 public:
  JsonReader(BuildContext& ctx, const Json& value, std::string path, bool objectMode, int depth,
             std::initializer_list<std::string_view> reserved = {})
      : _ctx(ctx), _value(value), _path(std::move(path)), _objectMode(objectMode), _depth(depth) {
    for (auto r : reserved) _consumed.insert(std::string(r));
  }

  // Reports keys no field took.
  void Finish() {
    if (!_objectMode || !_value.is_object()) return;
    for (const auto& [key, v] : _value.items()) {
      if (_consumed.count(key) == 0) _ctx.Error(Join(_path, key), "unknown field");
    }
  }

  void Visit(std::string_view name, bool& v) override {
    if (auto* j = Lookup(name)) {
      if (j->is_boolean()) {
        v = j->get<bool>();
      } else {
        Mismatch("expected true or false", *j);
      }
    }
  }
  void Visit(std::string_view name, int& v) override {
    if (auto* j = Lookup(name)) {
      if (j->is_number_integer() && j->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
          j->get<std::int64_t>() <= std::numeric_limits<int>::max() &&
          !(j->is_number_unsigned() &&
            j->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))) {
        v = static_cast<int>(j->get<std::int64_t>());
      } else {
        Mismatch("expected a whole number", *j);
      }
    }
  }
  void Visit(std::string_view name, std::uint32_t& v) override {
    if (auto* j = Lookup(name)) {
      if (j->is_number_unsigned() && j->get<std::uint64_t>() <= 0xFFFFFFFFull) {
        v = static_cast<std::uint32_t>(j->get<std::uint64_t>());
      } else if (j->is_number_integer() && j->get<std::int64_t>() >= 0 &&
                 j->get<std::int64_t>() <= 0xFFFFFFFFll) {
        v = static_cast<std::uint32_t>(j->get<std::int64_t>());
      } else {
        Mismatch("expected a whole number from 0 to 4294967295", *j);
      }
    }
  }
  void Visit(std::string_view name, float& v) override {
    if (auto* j = Lookup(name)) {
      if (!ReadFloat(*j, v)) Mismatch("expected a number", *j);
    }
  }
  void Visit(std::string_view name, std::string& v) override {
    if (auto* j = Lookup(name)) {
      if (j->is_string()) {
        v = j->get<std::string>();
      } else {
        Mismatch("expected a string", *j);
      }
    }
  }
  void Visit(std::string_view name, Vector2& v) override {
    float f[4];
    if (Floats(name, f, 2, "expected [x, y]")) v = {f[0], f[1]};
  }
  void Visit(std::string_view name, Vector3& v) override {
    float f[4];
    if (Floats(name, f, 3, "expected [x, y, z]")) v = {f[0], f[1], f[2]};
  }
  void Visit(std::string_view name, Vector4& v) override {
    float f[4];
    if (Floats(name, f, 4, "expected [x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
  }
  void Visit(std::string_view name, Color& v) override {
    if (auto* j = Lookup(name)) {
      if (!ReadColor(*j, v)) Mismatch("expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")", *j);
    }
  }
  void Visit(std::string_view name, Quaternion& v) override {
    float f[4];
    if (Floats(name, f, 3, "expected Euler angles [x, y, z] in degrees"))
      v = Quaternion::Euler(f[0], f[1], f[2]);
  }
  void VisitEnum(std::string_view name, EnumField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    auto entries = field.Entries();
    if (j->is_string()) {
      for (const auto& e : entries) {
        if (j->get_ref<const std::string&>() == e.name) {
          field.Set(e.value);
          return;
        }
      }
    } else if (j->is_number_integer()) {
      for (const auto& e : entries) {
        if (j->get<std::int64_t>() == e.value) {
          field.Set(e.value);
          return;
        }
      }
    }
    std::string names;
    for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    Mismatch("expected one of " + names, *j);
  }
  void VisitReference(std::string_view name, ReferenceField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    if (!_ctx.allowReferences) {
      _ctx.Error(FieldPath(name), "references to scene objects are not allowed here");
      return;
    }
    if (j->is_null()) {
      field.Clear();
      return;
    }
    if (!j->is_string() && !j->is_object()) {
      Mismatch(
          "expected a reference (a path such as \"Parent/Child\", \"#id\", or {\"object\": ..., "
          "\"component\": ...})",
          *j);
      return;
    }
    _ctx.references.push_back({field.Clone(), *j, FieldPath(name)});
  }
  void VisitAsset(std::string_view name, AssetField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    std::string p = FieldPath(name);
    if (j->is_null()) {
      field.Set(nullptr);
      return;
    }
    std::shared_ptr<Asset> asset;
    switch (field.Kind()) {
      case AssetKind::Material:
        if (j->is_object()) {
          asset = BuildMaterial(*j, _ctx, p);
          if (!asset) return;
        } else if (j->is_string()) {
          asset = _ctx.assets.GetMaterial(j->get<std::string>());
          if (!asset) return _ctx.Error(p, "material '" + j->get<std::string>() + "' could not be loaded");
        } else {
          return Mismatch("expected a material name or an inline material", *j);
        }
        break;
      case AssetKind::Template:
        if (!j->is_string()) return Mismatch("expected a template name", *j);
        asset = _ctx.assets.GetTemplate(j->get<std::string>());
        if (!asset) return _ctx.Error(p, "template '" + j->get<std::string>() + "' could not be loaded");
        break;
      case AssetKind::DataAsset:
        if (!j->is_string()) return Mismatch("expected a data asset name", *j);
        asset = _ctx.assets.GetDataAsset(j->get<std::string>());
        if (!asset) return _ctx.Error(p, "data asset '" + j->get<std::string>() + "' could not be loaded");
        break;
      case AssetKind::Sprite:
        asset = BuildSprite(*j, _ctx, p);
        if (!asset) return;
        break;
      case AssetKind::Other:
        return _ctx.Error(p, "this kind of asset cannot be read from a file");
    }
    if (!field.Accepts(*asset))
      return _ctx.Error(p, "'" + asset->GetName() + "' is not of the type this field holds");
    field.Set(std::move(asset));
  }
  void VisitList(std::string_view name, ListField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    if (!j->is_array()) return Mismatch("expected an array", *j);
    if (_depth >= MaxDepth) return _ctx.Error(FieldPath(name), "nested too deeply");
    std::string p = FieldPath(name);
    field.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      JsonReader element(_ctx, (*j)[i], Index(p, i), false, _depth + 1);
      field.VisitElement(i, element);
    }
  }
  void VisitRecord(std::string_view name, RecordField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    if (!j->is_object()) return Mismatch("expected an object", *j);
    if (_depth >= MaxDepth) return _ctx.Error(FieldPath(name), "nested too deeply");
    JsonReader record(_ctx, *j, FieldPath(name), true, _depth + 1);
    field.Visit(record);
    record.Finish();
  }

 private:
  std::string FieldPath(std::string_view name) const { return _objectMode ? Join(_path, name) : _path; }

  const Json* Lookup(std::string_view name) {
    _lastName = name;
    if (!_objectMode) return &_value;
    if (!_value.is_object()) return nullptr;
    auto it = _value.find(name);
    if (it == _value.end()) return nullptr;
    _consumed.insert(std::string(name));
    return &*it;
  }
  void Mismatch(const std::string& expected, const Json& got) {
    _ctx.Error(FieldPath(_lastName), expected + ", found " + Describe(got));
  }
  bool Floats(std::string_view name, float* out, std::size_t n, const char* expected) {
    auto* j = Lookup(name);
    if (j == nullptr) return false;
    if (!ReadFloats(*j, out, n)) {
      Mismatch(expected, *j);
      return false;
    }
    return true;
  }

  BuildContext& _ctx;
  const Json& _value;
  std::string _path;
  bool _objectMode;
  int _depth;
  std::string_view _lastName;
  std::set<std::string, std::less<>> _consumed;
};

const std::set<std::string_view> ObjectKeys = {"name",     "id",       "active", "layer",      "tag",
                                               "position", "rotation", "scale",  "components", "children"};

SceneObject* BuildObject(BuildContext& ctx, const Json& j, const std::string& path, SceneObject* parent,
                         int depth) {
  if (!j.is_object()) {
    ctx.Error(path, "expected an object, found " + Describe(j));
    return nullptr;
  }
  if (depth > MaxDepth) {
    ctx.Error(path, "objects nested too deeply");
    return nullptr;
  }
  std::string name = SceneObject::DefaultName;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      ctx.Error(Join(path, "name"), "expected a string, found " + Describe(*it));
    }
  }
  std::unique_ptr<SceneObject> owned = ctx.assets.GetHost().CreateTemplateObject(name);
  SceneObject& o = *owned;
  ctx.objects.push_back(std::move(owned));
  if (parent != nullptr) {
    o.GetTransform().SetParent(&parent->GetTransform(), false);
  } else {
    ctx.roots.push_back(&o);
  }

  // The object's own keys go through the same reader as component fields.
  struct ObjectFields {
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    std::string id;
    Vector3 position{};
    Vector3 rotation{};
    Vector3 scale{1, 1, 1};
    void Describe(FieldVisitor& v) {
      v.Field("active", active);
      v.Field("layer", layer);
      v.Field("tag", tag);
      v.Field("id", id);
      v.Field("position", position);
      v.Field("rotation", rotation);
      v.Field("scale", scale);
    }
  } fields;
  JsonReader reader(ctx, j, path, true, depth);
  fields.Describe(reader);
  for (const auto& [key, value] : j.items()) {
    if (ObjectKeys.count(key) == 0) ctx.Error(Join(path, key), "unknown object key");
  }
  o.SetActive(fields.active);
  if (fields.layer < 0 || fields.layer > 31) {
    ctx.Error(Join(path, "layer"), "expected a layer from 0 to 31");
  } else {
    o.SetLayer(fields.layer);
  }
  o.SetTag(fields.tag);
  o.GetTransform().SetLocalPosition(fields.position);
  o.GetTransform().SetLocalRotation(Quaternion::Euler(fields.rotation));
  o.GetTransform().SetLocalScale(fields.scale);
  if (!fields.id.empty()) {
    if (!ctx.ids.emplace(fields.id, &o).second)
      ctx.Error(Join(path, "id"), "id '" + fields.id + "' is used twice");
  }

  if (auto it = j.find("components"); it != j.end()) {
    std::string cpath = Join(path, "components");
    if (!it->is_array()) {
      ctx.Error(cpath, "expected an array, found " + Describe(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& cj = (*it)[i];
        std::string p = Index(cpath, i);
        if (!cj.is_object()) {
          ctx.Error(p, "expected a component object, found " + Describe(cj));
          continue;
        }
        auto type = cj.find("type");
        if (type == cj.end() || !type->is_string()) {
          ctx.Error(p, "missing \"type\" (the component type name)");
          continue;
        }
        const auto* entry = ctx.assets.GetRegistry().FindComponent(type->get<std::string>());
        if (entry == nullptr) {
          ctx.Error(Join(p, "type"), "unknown component type '" + type->get<std::string>() + "'");
          continue;
        }
        Component& c = o.AttachComponent(entry->create(), entry->type);
        if (auto en = cj.find("enabled"); en != cj.end()) {
          if (en->is_boolean()) {
            c.SetEnabled(en->get<bool>());
          } else {
            ctx.Error(Join(p, "enabled"), "expected true or false, found " + Describe(*en));
          }
        }
        JsonReader fieldsReader(ctx, cj, p, true, depth, {"type", "enabled"});
        c.Describe(fieldsReader);
        fieldsReader.Finish();
        ctx.components.push_back({&c, p});
      }
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    std::string chpath = Join(path, "children");
    if (!it->is_array()) {
      ctx.Error(chpath, "expected an array, found " + Describe(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject(ctx, (*it)[i], Index(chpath, i), &o, depth + 1);
    }
  }
  return &o;
}

SceneObject* FindByPath(BuildContext& ctx, const std::string& path) {
  if (!path.empty() && path[0] == '#') {
    auto it = ctx.ids.find(path.substr(1));
    return it != ctx.ids.end() ? it->second : nullptr;
  }
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) parts.push_back(part);
  if (ctx.templateMode) {
    if (ctx.roots.empty()) return nullptr;
    SceneObject* o = ctx.roots.front();
    for (const auto& p : parts) {
      if (p == "." || p.empty()) continue;
      Transform* t = o->GetTransform().Find(p);
      if (t == nullptr) return nullptr;
      o = &t->GetSceneObject();
    }
    return o;
  }
  if (parts.empty()) return nullptr;
  for (SceneObject* root : ctx.roots) {
    if (root->GetName() != parts[0]) continue;
    SceneObject* o = root;
    for (std::size_t i = 1; i < parts.size() && o != nullptr; ++i) {
      Transform* t = o->GetTransform().Find(parts[i]);
      o = t != nullptr ? &t->GetSceneObject() : nullptr;
    }
    if (o != nullptr) return o;
  }
  return nullptr;
}

void ResolveReferences(BuildContext& ctx) {
  for (auto& r : ctx.references) {
    std::string objectPath;
    std::string componentType;
    if (r.value.is_string()) {
      objectPath = r.value.get<std::string>();
    } else {
      bool ok = true;
      for (const auto& [key, v] : r.value.items()) {
        if (key == "object" && v.is_string()) {
          objectPath = v.get<std::string>();
        } else if (key == "component" && v.is_string()) {
          componentType = v.get<std::string>();
        } else {
          ctx.Error(Join(r.path, key),
                    "unexpected key in a reference (expected \"object\" and \"component\" strings)");
          ok = false;
        }
      }
      if (!ok) continue;
    }
    SceneObject* target = FindByPath(ctx, objectPath);
    if (target == nullptr) {
      ctx.Error(r.path, "no object '" + objectPath + "' in this file");
      continue;
    }
    if (!componentType.empty()) {
      Component* found = nullptr;
      for (std::size_t i = 0; i < target->GetComponentCount(); ++i) {
        Component& c = target->GetComponentAt(i);
        const std::string* n = ComponentTypes::FindName(c.GetTypeId());
        if (n != nullptr && *n == componentType) {
          found = &c;
          break;
        }
      }
      if (found == nullptr) {
        ctx.Error(r.path, "'" + objectPath + "' has no " + componentType + " component");
      } else if (!r.field->Set(found)) {
        ctx.Error(r.path, "a " + componentType + " does not fit this reference");
      }
      continue;
    }
    if (!r.field->SetFromObject(*target)) {
      ctx.Error(r.path, "'" + objectPath + "' has no component of the type this reference holds");
    }
  }
}

// Lets every built component report what its resolved fields make unusable.
void CheckComponents(BuildContext& ctx) {
  class Problems final : public LoadProblems {
   public:
    Problems(BuildContext& ctx, const std::string& path) : _ctx(ctx), _path(path) {}
    void Error(std::string_view fieldPath, std::string_view message) override {
      _ctx.Error(Join(_path, fieldPath), std::string(message));
    }

   private:
    BuildContext& _ctx;
    const std::string& _path;
  };
  for (const auto& built : ctx.components) {
    Problems problems(ctx, built.path);
    built.component->CheckLoaded(problems);
  }
}

bool Parse(std::string_view text, const std::string& file, LoadErrors& errors, Json& out) {
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    errors.messages.push_back(file + ": not valid JSON: " + e.what());
  } catch (const std::exception& e) {
    errors.messages.push_back(file + ": not valid JSON: " + e.what());
  }
  return false;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

void LogAll(const LoadErrors& errors) {
  for (const auto& m : errors.messages) Log::Error(m);
}

// Builds every object of a scene text; empty objects on any error.
bool BuildScene(SceneHost& host, std::string_view text, const std::string& file, LoadErrors& errors,
                BuildContext*& out, std::unique_ptr<BuildContext>& holder, std::string& sceneName) {
  Json j;
  if (!Parse(text, file, errors, j)) return false;
  holder = std::make_unique<BuildContext>(host.GetAssets(), file, errors);
  BuildContext& ctx = *holder;
  out = &ctx;
  if (!j.is_object()) {
    ctx.Error("", "expected a scene object {\"name\": ..., \"objects\": [...]}, found " + Describe(j));
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key == "name") {
      if (value.is_string()) {
        sceneName = value.get<std::string>();
      } else {
        ctx.Error("name", "expected a string, found " + Describe(value));
      }
    } else if (key == "objects") {
      if (!value.is_array()) {
        ctx.Error("objects", "expected an array, found " + Describe(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i)
        BuildObject(ctx, value[i], Index("objects", i), nullptr, 0);
    } else {
      ctx.Error(key, "unknown scene key (expected name, objects)");
    }
  }
  if (errors.Empty()) ResolveReferences(ctx);
  if (errors.Empty()) CheckComponents(ctx);
  return errors.Empty();
}

std::string StemOf(std::string_view label) {
  return std::filesystem::path(std::string(label)).stem().string();
}

std::shared_ptr<Template> BuildTemplate(BuildContext& ctx, const Json& j) {
  ctx.templateMode = true;
  BuildObject(ctx, j, "", nullptr, 0);
  if (ctx.errors.Empty()) ResolveReferences(ctx);
  if (ctx.errors.Empty()) CheckComponents(ctx);
  if (!ctx.errors.Empty() || ctx.objects.empty()) return nullptr;
  return std::make_shared<Template>(std::move(ctx.objects));
}

std::shared_ptr<DataAsset> BuildDataAsset(BuildContext& ctx, const Json& j) {
  ctx.allowReferences = false;
  if (!j.is_object()) {
    ctx.Error("", "expected a data asset {\"type\": ..., fields...}, found " + Describe(j));
    return nullptr;
  }
  auto type = j.find("type");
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
  JsonReader reader(ctx, j, "", true, 0, {"type"});
  asset->Describe(reader);
  reader.Finish();
  return asset;
}

// What every asset reader does around building its asset: parse the text, build with a context
// for the file, and name the result after the file. Nothing when any problem was found.
template <class Build>
auto ReadAsset(AssetLibrary& assets, std::string_view text, std::string_view fileLabel, LoadErrors& errors,
               Build&& build) -> decltype(build(std::declval<BuildContext&>(), std::declval<const Json&>())) {
  std::string file(fileLabel);
  Json j;
  if (!Parse(text, file, errors, j)) return nullptr;
  BuildContext ctx{assets, file, errors};
  auto asset = build(ctx, j);
  if (!asset || !errors.Empty()) return nullptr;
  asset->SetName(StemOf(fileLabel));
  asset->SetPath(file);
  return asset;
}

}  // namespace

namespace SceneLoader {

Scene* LoadFromText(SceneHost& host, std::string_view text, std::string_view fileLabel, SceneLoadMode mode,
                    LoadErrors* errorsOut) {
  LoadErrors local;
  LoadErrors& errors = errorsOut != nullptr ? *errorsOut : local;
  std::string file(fileLabel);
  std::string sceneName = StemOf(fileLabel);
  BuildContext* ctx = nullptr;
  std::unique_ptr<BuildContext> holder;
  if (!BuildScene(host, text, file, errors, ctx, holder, sceneName)) {
    LogAll(errors);
    Log::Error("Scene '" + sceneName + "' was not loaded (" + file + ")");
    return nullptr;
  }
  return &host.AdoptScene(sceneName, file, std::move(ctx->objects), mode == SceneLoadMode::Single);
}

bool Validate(SceneHost& host, std::string_view text, std::string_view fileLabel, LoadErrors& errors) {
  std::string sceneName;
  BuildContext* ctx = nullptr;
  std::unique_ptr<BuildContext> holder;
  return BuildScene(host, text, std::string(fileLabel), errors, ctx, holder, sceneName);
}

Scene* Load(SceneHost& host, std::string_view nameOrPath, SceneLoadMode mode, LoadErrors* errorsOut) {
  LoadErrors local;
  LoadErrors& errors = errorsOut != nullptr ? *errorsOut : local;
  const auto& root = host.GetAssets().GetRoot();
  std::filesystem::path path;
  std::string label;
  std::string value(nameOrPath);
  if (value.size() > 5 && value.ends_with(".json")) {
    path = value;
    if (!std::filesystem::exists(path) && path.is_relative()) path = root / value;
    label = value;
  } else {
    path = root / "scenes" / (value + ".json");
    label = "scenes/" + value + ".json";
  }
  std::string text;
  if (!ReadFile(path, text)) {
    errors.messages.push_back(label + ": cannot be read (" + path.string() + ")");
    LogAll(errors);
    return nullptr;
  }
  return LoadFromText(host, text, label, mode, &errors);
}

std::shared_ptr<Template> ReadTemplate(AssetLibrary& assets, std::string_view text,
                                       std::string_view fileLabel, LoadErrors& errors) {
  return ReadAsset(assets, text, fileLabel, errors, BuildTemplate);
}

std::shared_ptr<DataAsset> ReadDataAsset(AssetLibrary& assets, std::string_view text,
                                         std::string_view fileLabel, LoadErrors& errors) {
  return ReadAsset(assets, text, fileLabel, errors, BuildDataAsset);
}

std::shared_ptr<Material> ReadMaterial(AssetLibrary& assets, std::string_view text,
                                       std::string_view fileLabel, LoadErrors& errors) {
  return ReadAsset(assets, text, fileLabel, errors,
                   [](BuildContext& ctx, const Json& j) { return BuildMaterial(j, ctx, ""); });
}

}  // namespace SceneLoader
}  // namespace Platform
