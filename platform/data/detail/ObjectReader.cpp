/*
 * Builds scene objects and their components from JSON, for scene and template files alike.
 * BuildObject walks the tree recursively and lets each component describe its fields to a
 * JsonReader, which checks and stores the values. Objects, ids, references and components gather
 * in the BuildContext on the way. ResolveReferences, CheckComponents and WarnOfMissingNeeds then
 * work from those lists, and are to be run in that order once the whole tree is built. Problems
 * are recorded with their field path and reading goes on, so one load can report many.
 */
#include "platform/data/detail/ObjectReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/LoadProblems.h"
#include "platform/data/NameSuggestions.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"

namespace Platform::detail {

namespace {

using JsonValues::Describe;
using JsonValues::Index;
using JsonValues::Join;
using JsonValues::ReadColor;

// Bounds the recursion so that a deeply nested file gives an error rather than exhausting the
// stack. Child objects, lists and records count against the same limit: the fields of an object at
// depth 40 can nest 8 levels further.
constexpr int MaxDepth = 48;

// "no layer is named 'X' (did you mean Y?); the layers are ..."
std::string UnknownLayer(const BuildContext& ctx, const std::string& name) {
  std::vector<std::string> names;
  // Layers without a name cannot be written by name, so they are left out of the suggestions.
  for (const auto& n : ctx.assets.LayerNames())
    if (!n.empty()) names.push_back(n);
  return "no layer is named '" + name + "'" + NameSuggestions::DidYouMean(name, names) + "; the layers are " +
         NameSuggestions::JoinNames(names);
}

// A value as messages name it: numbers by their value, everything else by its kind.
std::string Found(const Json& j) {
  // A wrong number is clearer by value: "expected a whole number, found 1.5".
  return j.is_number() ? j.dump() : Describe(j);
}

// Reads the fields a class describes from one JSON object (or, for list elements, one value).
class JsonReader final : public FieldVisitor {
 public:
  JsonReader(BuildContext& ctx, const Json& value, std::string path, bool objectMode, int depth,
             std::initializer_list<std::string_view> reserved = {})
      : _ctx(ctx), _value(value), _path(std::move(path)), _objectMode(objectMode), _depth(depth) {
    // Reserved keys count as taken from the start, because the caller reads them itself; otherwise
    // Finish would report them as unknown.
    for (auto r : reserved) _consumed.insert(std::string(r));
  }

  // Reports keys no field took, with the closest field names and every field of owner (the
  // component type or record the keys belong to; empty for none).
  void Finish(std::string_view owner = {}) {
    // Call this after the fields have been described, since only then are _known and _consumed
    // complete. A reader of a single list element has no keys to check.
    if (!_objectMode || !_value.is_object()) return;
    for (const auto& [key, v] : _value.items()) {
      if (_consumed.count(key) != 0) continue;
      std::string message = "unknown field" + NameSuggestions::DidYouMean(key, _known);
      if (!_known.empty())
        message += "; the fields of " + (owner.empty() ? std::string("this record") : std::string(owner)) +
                   " are " + NameSuggestions::JoinNames(_known);
      _ctx.Error(Join(_path, key), message);
    }
  }

  // The Visit methods share one pattern: a missing key leaves the field at its default, and a
  // value of the wrong kind is reported and leaves it unchanged too.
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
    auto* j = Lookup(name);
    if (j == nullptr) return;
    // The JSON library keeps 1.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!j->is_number_integer()) return Mismatch("expected a whole number", *j);
    // A double holds every int exactly, so the range check and the cast lose nothing.
    if (double d; InRange(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), d))
      v = static_cast<int>(d);
  }
  void Visit(std::string_view name, std::uint32_t& v) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    // A plain number is the mask itself, while a number inside a list is a layer: 3 sets bits 0
    // and 1, but [3] sets bit 3 alone.
    if (Info().layerMask && (j->is_string() || j->is_array())) return ReadLayerMask(*j, v);
    if (!j->is_number_integer())
      return Mismatch(Info().layerMask ? "expected a layer mask (a whole number or a list of layer names)"
                                       : "expected a whole number",
                      *j);
    if (double d; InRange(*j, 0, 4294967295.0, d)) v = static_cast<std::uint32_t>(d);
  }
  void Visit(std::string_view name, float& v) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    if (!j->is_number()) return Mismatch("expected a number", *j);
    // The range is checked before the cast, because converting a double too large for a float is
    // undefined.
    if (double d; InRange(*j, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), d))
      v = static_cast<float>(d);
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
    // Floats fills only the first n entries, here two of the four.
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
      if (!ReadColor(*j, v)) Mismatch(JsonValues::ColorForms, *j);
    }
  }
  void Visit(std::string_view name, Quaternion& v) override {
    float f[4];
    // Files hold three angles in degrees, not the four quaternion components.
    if (Floats(name, f, 3, "expected Euler angles [x, y, z] in degrees"))
      v = Quaternion::Euler(f[0], f[1], f[2]);
  }
  void VisitEnum(std::string_view name, EnumField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    auto entries = field.Entries();
    // Names must match exactly, including letter case. A number must equal the value of an entry;
    // it is not an index into the list.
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
    // Reached when the value is of the wrong kind or matches no entry, so the message lists the
    // accepted names.
    std::string names;
    for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    Mismatch("expected one of " + names, *j);
  }
  void VisitReference(std::string_view name, ReferenceField& field) override {
    auto* j = Lookup(name);
    if (j == nullptr) return;
    // This comes before the null test, so where references are not allowed even null is an error.
    if (!_ctx.allowReferences) {
      _ctx.Error(FieldPath(name), "references to scene objects are not allowed here");
      return;
    }
    // Null empties the reference at once and leaves nothing for ResolveReferences to do.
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
    // The target may not be built yet, so a clone of the field is queued together with its value
    // and path. ResolveReferences sets it once the whole tree exists.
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
    AssetReader* reader = _ctx.assets.GetRegistry().FindAssetReader(field.Kind());
    if (reader == nullptr) return _ctx.Error(p, "this kind of asset cannot be read from a file");
    std::shared_ptr<Asset> asset;
    // A string names a file when the asset kind has a folder. For a kind without one, a string is
    // handed to ReadValue like any other inline value.
    if (j->is_string() && !reader->Folder().empty()) {
      const std::string& assetName = j->get_ref<const std::string&>();
      asset = _ctx.assets.Get(field.Kind(), assetName);
      if (!asset)
        return _ctx.Error(p, std::string(reader->Noun()) + " '" + assetName + "' could not be loaded");
    } else {
      asset = reader->ReadValue(*j, _ctx, p);
      // No message is added here when ReadValue gives no asset.
      if (!asset) return;
    }
    // The kind alone is not enough: a field may hold one particular data-asset type, and a named
    // file may contain another.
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
    // The list takes the length of the array before its elements are read, so the file replaces
    // the default length; an empty array empties the list.
    field.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      // The element reader treats its value as the field itself, with a path such as "States[0]".
      JsonReader element(_ctx, (*j)[i], Index(p, i), false, _depth + 1);
      // Elements are read with the list's field info, so its range, unit and layer-mask marking
      // hold for them as well.
      element._elementInfo = &Info();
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
    // A record checks its own keys, because the outer reader sees just the one key that holds it.
    record.Finish(name);
  }

 private:
  // A list element's path already names it, so the name passed in is not added.
  std::string FieldPath(std::string_view name) const { return _objectMode ? Join(_path, name) : _path; }

  const Json* Lookup(std::string_view name) {
    // Set before anything can fail, because Mismatch, InRange, Floats and ReadLayerMask build
    // their message path from it.
    _lastName = name;
    // In element mode the whole value is the answer, whatever name is asked for.
    if (!_objectMode) return &_value;
    if (!_value.is_object()) return nullptr;
    // The name is noted even when the file lacks the key, so that Finish can suggest it for a
    // misspelt one.
    if (std::find(_known.begin(), _known.end(), name) == _known.end()) _known.emplace_back(name);
    auto it = _value.find(name);
    if (it == _value.end()) return nullptr;
    _consumed.insert(std::string(name));
    return &*it;
  }
  void Mismatch(const std::string& expected, const Json& got) {
    _ctx.Error(FieldPath(_lastName), expected + ", found " + Found(got) + UnitNote());
  }
  bool Floats(std::string_view name, float* out, std::size_t n, const char* expected) {
    auto* j = Lookup(name);
    if (j == nullptr) return false;
    // The count must match exactly: [1, 2] is refused for a Vector3 rather than filled up with a
    // zero.
    if (!j->is_array() || j->size() != n ||
        !std::all_of(j->begin(), j->end(), [](const Json& e) { return e.is_number(); })) {
      Mismatch(expected, *j);
      return false;
    }
    const std::string path = FieldPath(_lastName);
    bool ok = true;
    for (std::size_t i = 0; i < n; ++i) {
      double d = 0;
      // InRange stands before "&& ok" on purpose: the other way round, the first bad number would
      // keep the later ones from being checked and reported.
      ok = InRange((*j)[i], -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), d,
                   Index(path, i)) &&
           ok;
      // An out-of-range number leaves 0 here, so callers must use out only when the result is
      // true.
      out[i] = static_cast<float>(d);
    }
    return ok;
  }

  // Checks a number against the type's limits and the field's range; reports it with the range
  // (at path, or at the field) when it lies outside.
  bool InRange(const Json& j, double typeMin, double typeMax, double& out, const std::string& path = {}) {
    const FieldInfo& info = Info();
    // The tighter limit wins at either end: an int field with a maximum of 100 gets hi = 100, not
    // the largest int.
    const double lo = std::max(typeMin, info.min), hi = std::min(typeMax, info.max);
    // Whole numbers beyond 2^53 are compared as integers, so 2^63 is not rounded into range.
    const bool above = j.is_number_unsigned() ? j.get<std::uint64_t>() > hi : j.get<double>() > hi;
    const bool below = j.is_number_unsigned() ? false : j.get<double>() < lo;
    if (!above && !below) {
      out = j.get<double>();
      return true;
    }
    std::string message = j.dump() + " is out of range (";
    // With a single limit or none on the field, only the side that was crossed is named. An int
    // without a range given 3000000000 reports "the largest is 2147483647".
    if (info.HasMin() && info.HasMax()) {
      message += "it must be from " + Number(lo) + " to " + Number(hi);
    } else {
      message += above ? "the largest is " + Number(hi) : "the smallest is " + Number(lo);
    }
    message += ")";
    // Floats passes a path with an index, such as "Offset[1]", to point at the number inside the
    // array.
    _ctx.Error(path.empty() ? FieldPath(_lastName) : path, message + UnitNote());
    return false;
  }
  // A limit as files write it: whole numbers without a fraction.
  static std::string Number(double d) {
    // Whole doubles below 1e15 fit a long long exactly, giving "100". Larger ones and fractions
    // take the stream's form, so the float limit reads 3.40282e+38 instead of a long row of
    // digits.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    std::ostringstream out;
    out << d;
    return out.str();
  }
  // Every load error of a field with a unit says the unit, surprising ones above all.
  std::string UnitNote() const {
    const FieldInfo& info = Info();
    return info.unit.empty() ? std::string() : "; the unit is " + std::string(info.unit);
  }
  void ReadLayerMask(const Json& j, std::uint32_t& v) {
    const std::string path = FieldPath(_lastName);
    // The mask is built aside and stored only if every entry was understood, so a partly read list
    // does not reach the field. Layers 0 and 3 give 1 | 8 = 9.
    std::uint32_t mask = 0;
    bool ok = true;
    auto add = [&](const Json& e, const std::string& at) {
      // The bounds also protect the shift below, which is undefined for 32 or more on a 32-bit
      // value.
      if (e.is_number_integer() && e.get<std::int64_t>() >= 0 && e.get<std::int64_t>() < 32) {
        mask |= std::uint32_t{1} << e.get<std::int64_t>();
        return;
      }
      if (!e.is_string()) {
        ok = false;
        return _ctx.Error(at, "expected a layer name or a layer number from 0 to 31, found " + Found(e));
      }
      const std::string& layerName = e.get_ref<const std::string&>();
      const int layer = _ctx.assets.LayerByName(layerName);
      if (layer >= 0) {
        mask |= std::uint32_t{1} << layer;
        return;
      }
      ok = false;
      _ctx.Error(at, UnknownLayer(_ctx, layerName));
    };
    if (j.is_string()) {
      // A lone string is a list of one name, reported at the field's path without an index.
      add(j, path);
    } else {
      // An empty array passes through with no entries and gives mask 0, which selects no layer.
      for (std::size_t i = 0; i < j.size(); ++i) add(j[i], Index(path, i));
    }
    if (ok) v = mask;
  }

  BuildContext& _ctx;
  // A reference, not a copy: the JSON value must outlive the reader.
  const Json& _value;
  std::string _path;
  // True when the value is an object whose keys are the fields; false when the value itself is the
  // one field, as for a list element.
  bool _objectMode;
  int _depth;
  std::string_view _lastName;
  // Keys asked for or reserved; Finish reports whatever the file holds beyond these.
  std::set<std::string, std::less<>> _consumed;
  std::vector<std::string> _known;  // the fields asked for, in the order described
};

// The complete set of keys an object may have. A key newly read in BuildObject must be added here
// too, or files using it fail with "unknown object key".
const std::set<std::string_view> ObjectKeys = {"name",     "id",       "active", "layer",      "tag",
                                               "position", "rotation", "scale",  "components", "children"};

// Finds an object by "#id" or by a path of names, or gives nullptr. Scene paths begin with the
// name of a root object; template paths begin below the single root, whose name is not written.
SceneObject* FindByPath(BuildContext& ctx, const std::string& path) {
  if (!path.empty() && path[0] == '#') {
    // The '#' is not part of the stored id: "#door" looks up "door".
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
      // Empty parts and "." stay where they are, so an empty path or "." means the template's root
      // itself.
      if (p == "." || p.empty()) continue;
      Transform* t = o->GetTransform().Find(p);
      if (t == nullptr) return nullptr;
      o = &t->GetSceneObject();
    }
    return o;
  }
  if (parts.empty()) return nullptr;
  // Several roots may share a name. When the rest of the path does not fit one of them, the next
  // is tried, and the first full match in file order wins.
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

}  // namespace

// Gives nullptr only when the value is not an object or lies too deep. Other errors are recorded
// and the object is still built, so a result that is not null does not mean the object is free of
// errors.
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
  // The context owns the object from here on. The reference o stays good because the move passes
  // on the pointer and leaves the object in place. Parents come before their children in this
  // list.
  ctx.objects.push_back(std::move(owned));
  if (parent != nullptr) {
    o.GetTransform().SetParent(&parent->GetTransform(), false);
  } else {
    // Only objects without a parent are roots; FindByPath starts its search from them.
    ctx.roots.push_back(&o);
  }

  // The object's own keys go through the same reader as component fields.
  struct ObjectFields {
    // These values apply to keys the file leaves out; scale must start at 1, not 0, for an object
    // to keep its size.
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    std::string id;
    Vector3 position{};
    Vector3 rotation{};
    Vector3 scale{1, 1, 1};
    void Describe(FieldVisitor& v) {
      v.Field("active", active);
      v.Field("tag", tag);
      v.Field("id", id);
      v.Field("position", position);
      v.Field("rotation", rotation);
      v.Field("scale", scale);
    }
  } fields;
  // Finish is not called on this reader: it does not know "name", "layer", "components" or
  // "children" and would report them. The loop over ObjectKeys below does that check instead.
  JsonReader reader(ctx, j, path, true, depth);
  fields.Describe(reader);
  // A layer by number or by name ("layer": "Platforms").
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
      fields.layer = it->get<int>();
    } else if (it->is_string() && ctx.assets.LayerByName(it->get_ref<const std::string&>()) >= 0) {
      fields.layer = ctx.assets.LayerByName(it->get_ref<const std::string&>());
    } else if (it->is_string()) {
      ctx.Error(Join(path, "layer"), UnknownLayer(ctx, it->get<std::string>()));
    } else {
      ctx.Error(Join(path, "layer"), "expected a layer from 0 to 31 or a layer name, found " + Found(*it));
    }
  }
  for (const auto& [key, value] : j.items()) {
    if (ObjectKeys.count(key) == 0) ctx.Error(Join(path, key), "unknown object key");
  }
  // A key that could not be read has kept its default here; its recorded error makes the load fail
  // later.
  o.SetActive(fields.active);
  o.SetLayer(fields.layer);
  o.SetTag(fields.tag);
  o.GetTransform().SetLocalPosition(fields.position);
  o.GetTransform().SetLocalRotation(Quaternion::Euler(fields.rotation));
  o.GetTransform().SetLocalScale(fields.scale);
  if (!fields.id.empty()) {
    // emplace does not replace an existing entry, so the first object keeps the id and the second
    // use is reported.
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
          // Skips just this entry, so the remaining components are still read and checked.
          continue;
        }
        auto type = cj.find("type");
        if (type == cj.end() || !type->is_string()) {
          ctx.Error(p, "missing \"type\" (the component type name)");
          continue;
        }
        const auto& registry = ctx.assets.GetRegistry();
        const std::string& typeName = type->get_ref<const std::string&>();
        const auto* entry = registry.FindComponent(typeName);
        if (entry == nullptr) {
          ctx.Error(Join(p, "type"), "unknown component type '" + typeName + "'" +
                                         NameSuggestions::DidYouMean(typeName, registry.ComponentNames()) +
                                         " (zentrovan --list-components lists them all)");
          continue;
        }
        // The type is passed along because create returns a plain Component pointer, which no
        // longer tells the concrete type.
        Component& c = o.AttachComponent(entry->create(), entry->type);
        if (auto en = cj.find("enabled"); en != cj.end()) {
          if (en->is_boolean()) {
            c.SetEnabled(en->get<bool>());
          } else {
            ctx.Error(Join(p, "enabled"), "expected true or false, found " + Describe(*en));
          }
        }
        JsonReader fieldsReader(ctx, cj, p, true, depth, {"type", "enabled"});
        // The component drives the reading: it names its fields one after another, and the reader
        // fills each from the JSON. Finish must follow, when the full list of fields is known.
        c.Describe(fieldsReader);
        fieldsReader.Finish(typeName);
        // The path is kept with the component so that the later passes can still name its place in
        // the file, such as "objects[0].components[1]".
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

// Sets the references queued by VisitReference. One that fails is reported, and the loop goes on
// to the next.
void ResolveReferences(BuildContext& ctx) {
  for (auto& r : ctx.references) {
    std::string objectPath;
    std::string componentType;
    if (r.value.is_string()) {
      // A string names just the object; SetFromObject further down then looks for something on it
      // that fits the field.
      objectPath = r.value.get<std::string>();
    } else {
      // The object form picks a particular component by type name. Leaving out "object" gives an
      // empty path, which means the root in a template but finds nothing in a scene.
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
        // The component's own registered name must match, so naming a base class does not find a
        // component of a derived type. Of several with the same name, the first is taken.
        const std::string* n = ComponentTypes::FindName(c.GetTypeId());
        if (n != nullptr && *n == componentType) {
          found = &c;
          break;
        }
      }
      if (found == nullptr) {
        ctx.Error(r.path, "'" + objectPath + "' has no " + componentType + " component");
      } else if (!r.field->Set(found)) {
        // The component exists, but Set refused it for this field.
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
      // Goes into the context's error list and so makes the load fail, with the component's path
      // in front of the field's.
      _ctx.Error(Join(_path, fieldPath), std::string(message));
    }
    void Warning(std::string_view fieldPath, std::string_view message) override {
      // Goes straight to the log and leaves the error list alone, so the load carries on.
      Log::Warning(_ctx.file + ": " + Join(_path, fieldPath) + ": " + std::string(message));
    }

   private:
    BuildContext& _ctx;
    // Refers to the path of the entry being checked, so a Problems object must not outlive its
    // turn of the loop.
    const std::string& _path;
  };
  for (const auto& built : ctx.components) {
    Problems problems(ctx, built.path);
    built.component->CheckLoaded(problems);
  }
}

// Logs warnings and changes nothing in the context, so a missing need does not stop a file from
// loading.
void WarnOfMissingNeeds(const BuildContext& ctx) {
  const ComponentRegistry& registry = ctx.assets.GetRegistry();
  for (const auto& built : ctx.components) {
    const Component& c = *built.component;
    const auto* entry = registry.FindComponent(c.GetTypeId());
    // Needs are part of the registry entry, so a component type without one has nothing to check.
    if (entry == nullptr) continue;
    for (const ComponentNeed& need : entry->doc.needs) {
      if (need.applies && !need.applies(c)) continue;
      bool found = false;
      // Starts at the component's own object and climbs through the parents until a match is found
      // or the root is passed. For Place::Object the step sets t to nullptr, which ends the search
      // after the first object. The component itself is among those tested.
      for (const Transform* t = &c.GetSceneObject().GetTransform(); t != nullptr && !found;
           t = need.place == ComponentNeed::Place::Object ? nullptr : t->GetParent()) {
        const SceneObject& o = t->GetSceneObject();
        for (std::size_t i = 0; i < o.GetComponentCount() && !found; ++i)
          found = IsOfType(o.GetComponentAt(i), need.type);
      }
      if (found) continue;
      Log::Warning(ctx.file + ": " + built.path + " (" + entry->name + " on '" +
                   c.GetSceneObject().GetName() + "'): needs " + need.what + " " + need.PlaceText() +
                   "; add " + need.add);
    }
  }
}

// Lets other code read a JSON object with the same checks and messages as component fields. The
// nesting count starts again at 0, and keys the caller reads itself belong in reserved, or Finish
// reports them as unknown.
void ReadFields(BuildContext& ctx, const Json& object, const std::string& path,
                std::initializer_list<std::string_view> reserved,
                const std::function<void(FieldVisitor&)>& describe) {
  JsonReader reader(ctx, object, path, true, 0, reserved);
  describe(reader);
  reader.Finish();
}

}  // namespace Platform::detail
