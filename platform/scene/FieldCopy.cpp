/*
 * Copies described fields in two passes: describeSource runs against a reader that flattens the
 * fields into a list of entries, then describeTarget runs against a writer that walks this list
 * and assigns. Both passes ignore field names, so position and kind alone decide what goes where.
 * Entries point at the source's primitives instead of holding copies, so the source must stay
 * alive and unchanged until the second pass ends. References go through the ObjectRemap, filled by
 * the caller beforehand, so links inside a cloned tree lead to the clones.
 */
#include "platform/scene/FieldCopy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/detail/ScratchStack.h"

namespace Platform {

// Tries the components in index order. Destroyed ones are skipped, so a reference set from an
// object does not bind to a component that is on its way out.
Object* detail::FirstComponentOf(SceneObject& object, bool (*accepts)(Object*)) {
  for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
    Component& c = object.GetComponentAt(i);
    if (!c.IsDestroyed() && accepts(&c)) return &c;
  }
  return nullptr;
}

// Does not look for duplicates, so add each original once; with two pairs for one original, the
// clone found after sorting is unspecified.
void ObjectRemap::Add(const Object* original, Object* clone) {
  _pairs.emplace_back(original, clone);
  _sorted = false;
}

// Reorders the mutable pairs from within a const Find, so lookups on one unsorted map must not run
// on several threads at once.
void ObjectRemap::Sort() const {
  std::sort(_pairs.begin(), _pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  _sorted = true;
}

Object* ObjectRemap::Find(const Object* original) const {
  // A template's tree is a handful of objects: a scan beats sorting.
  constexpr std::size_t ScanLimit = 16;
  // 16 pairs are scanned in the order added; from 17 on, the first Find after an Add sorts and
  // later ones only search.
  if (_pairs.size() <= ScanLimit) {
    for (const auto& [from, to] : _pairs) {
      if (from == original) return to;
    }
    return nullptr;
  }
  if (!_sorted) Sort();
  auto it = std::lower_bound(_pairs.begin(), _pairs.end(), original,
                             [](const auto& pair, const Object* key) { return pair.first < key; });
  // lower_bound stops at the first key not below original, which may be another object's, hence
  // the equality test.
  return it != _pairs.end() && it->first == original ? it->second : nullptr;
}

namespace {

// The source's fields are read once into a flat list, in the order described; lists and records
// hold their contents right after them. The target's Describe then takes them in the same order,
// so neither side keeps an accessor object per field.
enum class Kind : std::uint8_t {
  Bool,
  Int,
  UInt,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,
  Color,
  Quaternion,
  Enum,
  Reference,
  Asset,
  List,     // count: its elements follow, each an Element
  Record,   // its fields follow
  Element,  // one list element's fields follow
};

// A record holding an int and a list of two floats gives seven entries: 0 Record (end 7), 1 Int, 2
// List (number 2, end 7), 3 Element (end 5), 4 Float, 5 Element (end 7), 6 Float.
struct Entry {
  Kind kind;
  std::uint32_t end = 0;        // List, Record, Element: the index past what they hold
  const void* value = nullptr;  // primitives: the source's field
  Object* object = nullptr;     // Reference
  std::int64_t number = 0;      // Enum: its value; Asset: its index in the assets; List: its size
};

// Tells for which kinds end is set; it stays 0 for the others, which are passed by stepping one
// entry.
bool HoldsOthers(Kind kind) {
  return kind == Kind::List || kind == Kind::Record || kind == Kind::Element;
}

// Reused from copy to copy (a template is cloned thousands of times); one per nesting depth, as a
// target's Describe may itself copy.
thread_local detail::ScratchStack<Entry> t_entries{64};
thread_local detail::ScratchStack<std::shared_ptr<Asset>> t_assets{8};

class SourceReader final : public FieldVisitor {
 public:
  SourceReader(std::vector<Entry>& entries, std::vector<std::shared_ptr<Asset>>& assets)
      : _entries(entries), _assets(assets) {}
  void Visit(std::string_view, bool& v) override { Add(Kind::Bool, &v); }
  void Visit(std::string_view, int& v) override { Add(Kind::Int, &v); }
  void Visit(std::string_view, std::uint32_t& v) override { Add(Kind::UInt, &v); }
  void Visit(std::string_view, float& v) override { Add(Kind::Float, &v); }
  void Visit(std::string_view, std::string& v) override { Add(Kind::String, &v); }
  void Visit(std::string_view, Vector2& v) override { Add(Kind::Vector2, &v); }
  void Visit(std::string_view, Vector3& v) override { Add(Kind::Vector3, &v); }
  void Visit(std::string_view, Vector4& v) override { Add(Kind::Vector4, &v); }
  void Visit(std::string_view, Color& v) override { Add(Kind::Color, &v); }
  void Visit(std::string_view, Quaternion& v) override { Add(Kind::Quaternion, &v); }
  void VisitEnum(std::string_view, EnumField& f) override { Add(Kind::Enum, nullptr).number = f.Get(); }
  void VisitReference(std::string_view, ReferenceField& f) override {
    Add(Kind::Reference, nullptr).object = f.Get();
  }
  void VisitAsset(std::string_view, AssetField& f) override {
    // The index is taken before the push, so it names the slot the asset is about to fill.
    Add(Kind::Asset, nullptr).number = static_cast<std::int64_t>(_assets.size());
    _assets.push_back(f.Get());
  }
  void VisitList(std::string_view, ListField& f) override {
    // Kept as an index, not a reference: visiting the elements appends entries and may reallocate
    // the vector.
    const std::size_t list = _entries.size();
    const std::size_t size = f.Size();
    Add(Kind::List, nullptr).number = static_cast<std::int64_t>(size);
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t element = _entries.size();
      Add(Kind::Element, nullptr);
      f.VisitElement(i, *this);
      _entries[element].end = End();
    }
    _entries[list].end = End();
  }
  void VisitRecord(std::string_view, RecordField& f) override {
    const std::size_t record = _entries.size();
    Add(Kind::Record, nullptr);
    f.Visit(*this);
    _entries[record].end = End();
  }

 private:
  // The returned reference holds only until the next Add.
  Entry& Add(Kind kind, const void* value) {
    Entry& e = _entries.emplace_back();
    e.kind = kind;
    e.value = value;
    return e;
  }
  std::uint32_t End() const { return static_cast<std::uint32_t>(_entries.size()); }
  std::vector<Entry>& _entries;
  std::vector<std::shared_ptr<Asset>>& _assets;
};

class TargetWriter final : public FieldVisitor {
 public:
  TargetWriter(const std::vector<Entry>& entries, const std::vector<std::shared_ptr<Asset>>& assets,
               const ObjectRemap& remap)
      : _entries(entries), _assets(assets), _remap(remap), _end(entries.size()) {}
  void Visit(std::string_view, bool& v) override { Copy(Kind::Bool, v); }
  void Visit(std::string_view, int& v) override { Copy(Kind::Int, v); }
  void Visit(std::string_view, std::uint32_t& v) override { Copy(Kind::UInt, v); }
  void Visit(std::string_view, float& v) override { Copy(Kind::Float, v); }
  void Visit(std::string_view, std::string& v) override { Copy(Kind::String, v); }
  void Visit(std::string_view, Vector2& v) override { Copy(Kind::Vector2, v); }
  void Visit(std::string_view, Vector3& v) override { Copy(Kind::Vector3, v); }
  void Visit(std::string_view, Vector4& v) override { Copy(Kind::Vector4, v); }
  void Visit(std::string_view, Color& v) override { Copy(Kind::Color, v); }
  void Visit(std::string_view, Quaternion& v) override { Copy(Kind::Quaternion, v); }
  void VisitEnum(std::string_view, EnumField& f) override {
    if (const Entry* e = Take(Kind::Enum)) f.Set(static_cast<int>(e->number));
  }
  void VisitReference(std::string_view, ReferenceField& f) override {
    const Entry* e = Take(Kind::Reference);
    if (e == nullptr) return;
    Object* clone = e->object != nullptr ? _remap.Find(e->object) : nullptr;
    // An object outside the cloned tree has no clone and is kept as is; a null source empties the
    // target. Set refuses an object of the wrong type, and the field is then cleared rather than
    // left with its old value.
    if (!f.Set(clone != nullptr ? clone : e->object)) f.Clear();
  }
  void VisitAsset(std::string_view, AssetField& f) override {
    if (const Entry* e = Take(Kind::Asset)) f.Set(_assets[static_cast<std::size_t>(e->number)]);
  }
  void VisitList(std::string_view, ListField& f) override {
    const Entry* e = Take(Kind::List);
    if (e == nullptr) return;
    const std::size_t size = static_cast<std::size_t>(e->number);
    f.Resize(size);
    // Take has already moved _next past the whole list, so restoring it resumes at the field after
    // the list, however much the elements consumed.
    const std::size_t next = _next, end = _end;
    std::size_t element = static_cast<std::size_t>(e - _entries.data()) + 1;
    for (std::size_t i = 0; i < size; ++i) {
      // Narrows the window to one element, so its fields cannot read into the next. With a List at
      // 2 and Elements at 3 and 5, the windows are 4 to 5, then 6 to 7.
      _next = element + 1;
      _end = _entries[element].end;
      f.VisitElement(i, *this);
      element = _entries[element].end;
    }
    _next = next;
    _end = end;
  }
  void VisitRecord(std::string_view, RecordField& f) override {
    const Entry* e = Take(Kind::Record);
    if (e == nullptr) return;
    const std::size_t next = _next, end = _end;
    // Inside the record's window, surplus target fields get nothing and keep their values; surplus
    // source fields are dropped when _next is restored.
    _next = static_cast<std::size_t>(e - _entries.data()) + 1;
    _end = e->end;
    f.Visit(*this);
    _next = next;
    _end = end;
  }

 private:
  // The source's next field in the current scope when it is of this kind; a field of another kind
  // (with what it holds) is passed over, as is the target's field.
  const Entry* Take(Kind kind) {
    if (_next >= _end) return nullptr;
    const Entry& e = _entries[_next];
    // Advances before the kind is compared, so a mismatch uses up one field on each side: source
    // int, float against target bool, float leaves the bool alone and still copies the float.
    _next = HoldsOthers(e.kind) ? e.end : _next + 1;
    return e.kind == kind ? &e : nullptr;
  }
  template <class T>
  void Copy(Kind kind, T& value) {
    // The cast is sound because Take matched the kind, and the reader stores each kind with the
    // pointer type used here.
    if (const Entry* e = Take(kind)) value = *static_cast<const T*>(e->value);
  }

  const std::vector<Entry>& _entries;
  const std::vector<std::shared_ptr<Asset>>& _assets;
  const ObjectRemap& _remap;
  std::size_t _next = 0;
  std::size_t _end;
};

}  // namespace

void CopyFields(const std::function<void(FieldVisitor&)>& describeSource,
                const std::function<void(FieldVisitor&)>& describeTarget, const ObjectRemap& remap) {
  detail::ScratchStack<Entry>::Lease entries(t_entries);
  detail::ScratchStack<std::shared_ptr<Asset>>::Lease assets(t_assets);
  SourceReader reader(*entries, *assets);
  describeSource(reader);
  // Built only after the source is read, as its constructor takes the list's size as the outermost
  // end.
  TargetWriter writer(*entries, *assets, remap);
  describeTarget(writer);
}

}  // namespace Platform
