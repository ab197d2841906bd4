#pragma once
// FieldVisitor: how a class lists its editor fields, once, for scene files, templates, data assets
// and cloning. A class writes
//
//   void Describe(FieldVisitor& v) override {
//     Component::Describe(v);
//     v.Field("speed", speed);                 // bool, int, unsigned, float, string, vectors, colours
//     v.Field("target", target);               // Ref<SceneObject> or Ref<SomeComponent>
//     v.Field("names", names);                 // std::vector<any supported type>
//     v.Field("upgrades", upgradesInfo);       // std::shared_ptr<SomeDataAsset | Template | Material>
//     v.Field("state", state);                 // enum with an EnumEntries(E) function found by ADL
//     v.Field("settings", settings);           // a plain record with its own Describe(FieldVisitor&)
//     v.Field("delay", delay, {.description = "wait before the first shot", .unit = "seconds", .min = 0});
//   }
//
// Field names are the names used in the files. Visitors read files, write files, copy fields, or list
// them for the component catalogue. The optional FieldInfo is what the catalogue prints and what
// load errors quote: a one-line description, the unit, and the range a number must lie in.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeId.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Asset.h"

namespace Platform {

class SceneObject;
class Component;
class FieldVisitor;

/// What a field means beyond its name and type, for the catalogue and for load errors.
struct FieldInfo {
  /// One line: what the field does.
  std::string_view description{};
  /// The unit of a number ("seconds", "units per second"); empty for none.
  std::string_view unit{};
  /// The range a number (each component of a vector, each element of a list) must lie in.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  /// A 32-bit layer set (bit n is layer n): files may give a number or a list of layer names.
  bool layerMask = false;

  bool HasMin() const { return min != -std::numeric_limits<double>::infinity(); }
  bool HasMax() const { return max != std::numeric_limits<double>::infinity(); }
};

/// One named value of an enumeration, for files that name enum values.
struct EnumEntry {
  const char* name;
  int value;
};

/// Access to an enum field as an int.
class EnumField {
 public:
  virtual ~EnumField() = default;
  virtual int Get() const = 0;
  virtual void Set(int value) = 0;
  virtual std::span<const EnumEntry> Entries() const = 0;
  virtual std::unique_ptr<EnumField> Clone() const = 0;
};

/// Access to a Ref<SceneObject> or Ref<T> field.
class ReferenceField {
 public:
  virtual ~ReferenceField() = default;
  virtual Object* Get() const = 0;
  /// Sets the reference to target when it is of the right kind; false otherwise (unchanged).
  virtual bool Set(Object* target) = 0;
  /// Sets it from a scene object: the object itself, or its first component of the right type.
  virtual bool SetFromObject(SceneObject& object) = 0;
  virtual void Clear() = 0;
  /// True for a reference to a component, false for one to a scene object.
  virtual bool IsComponentReference() const = 0;
  /// The type it refers to (TypeIdOf<SceneObject> for an object reference).
  virtual TypeId TargetType() const = 0;
  virtual std::unique_ptr<ReferenceField> Clone() const = 0;
};

/// Access to a std::shared_ptr<T> field where T derives from Asset.
class AssetField {
 public:
  virtual ~AssetField() = default;
  /// The kind of asset it holds (the KindName of its asset class; empty for a class without one).
  virtual std::string_view Kind() const = 0;
  virtual std::shared_ptr<Asset> Get() const = 0;
  /// Sets the field when asset is a T (or null); false otherwise (unchanged).
  virtual bool Set(std::shared_ptr<Asset> asset) = 0;
  /// True when asset would be accepted by Set.
  virtual bool Accepts(const Asset& asset) const = 0;
  virtual std::unique_ptr<AssetField> Clone() const = 0;
};

/// Access to a std::vector field.
class ListField {
 public:
  virtual ~ListField() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  /// Visits element index as a field named "" (the visitor knows the index).
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
  virtual std::unique_ptr<ListField> Clone() const = 0;
};

/// Access to a nested record with its own Describe.
class RecordField {
 public:
  virtual ~RecordField() = default;
  virtual void Visit(FieldVisitor& visitor) = 0;
  virtual std::unique_ptr<RecordField> Clone() const = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // What each visitor implements.
  virtual void Visit(std::string_view name, bool& value) = 0;
  virtual void Visit(std::string_view name, int& value) = 0;
  virtual void Visit(std::string_view name, std::uint32_t& value) = 0;
  virtual void Visit(std::string_view name, float& value) = 0;
  virtual void Visit(std::string_view name, std::string& value) = 0;
  virtual void Visit(std::string_view name, Vector2& value) = 0;
  virtual void Visit(std::string_view name, Vector3& value) = 0;
  virtual void Visit(std::string_view name, Vector4& value) = 0;
  virtual void Visit(std::string_view name, Color& value) = 0;
  /// Rotations are written as Euler degrees in files.
  virtual void Visit(std::string_view name, Quaternion& value) = 0;
  virtual void VisitEnum(std::string_view name, EnumField& field) = 0;
  virtual void VisitReference(std::string_view name, ReferenceField& field) = 0;
  virtual void VisitAsset(std::string_view name, AssetField& field) = 0;
  virtual void VisitList(std::string_view name, ListField& field) = 0;
  virtual void VisitRecord(std::string_view name, RecordField& field) = 0;

  // What classes call in Describe.
  template <class T>
  void Field(std::string_view name, T& value) {
    Field(name, value, _elementInfo != nullptr ? *_elementInfo : NoInfo());
  }
  template <class T>
  void Field(std::string_view name, T& value, const FieldInfo& info);
  /// An enum listed with its entries here rather than through EnumEntries(E).
  template <class E>
  void Enum(std::string_view name, E& value, std::span<const EnumEntry> entries,
            const FieldInfo& info = NoInfo());

  /// The info of the field being visited (empty when its class gave none).
  const FieldInfo& Info() const { return _info != nullptr ? *_info : NoInfo(); }
  static const FieldInfo& NoInfo() {
    static const FieldInfo none;
    return none;
  }

 protected:
  /// A visitor of one list element sets this to the list's info, which the element then carries.
  const FieldInfo* _elementInfo = nullptr;

 private:
  // Restores the outer field's info when a nested record's fields are done.
  struct InfoScope {
    InfoScope(FieldVisitor& v, const FieldInfo& info) : visitor(v), outer(v._info) { v._info = &info; }
    ~InfoScope() { visitor._info = outer; }
    FieldVisitor& visitor;
    const FieldInfo* outer;
  };
  const FieldInfo* _info = nullptr;
};

namespace detail {

template <class T>
concept Primitive = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::uint32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color> ||
    std::is_same_v<T, Quaternion>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) {
  t.Describe(v);
}
&&!std::is_base_of_v<Object, T>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Type = T;
};
template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
  using Type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Type = T;
};

template <class E>
class EnumFieldOf final : public EnumField {
 public:
  EnumFieldOf(E& value, std::span<const EnumEntry> entries) : _value(&value), _entries(entries) {}
  int Get() const override { return static_cast<int>(*_value); }
  void Set(int v) override { *_value = static_cast<E>(v); }
  std::span<const EnumEntry> Entries() const override { return _entries; }
  std::unique_ptr<EnumField> Clone() const override { return std::make_unique<EnumFieldOf>(*this); }

 private:
  E* _value;
  std::span<const EnumEntry> _entries;
};

// Defined in SceneObject.h terms without including it: resolves a component of T on an object.
Object* FirstComponentOf(SceneObject& object, bool (*accepts)(Object*));

template <class T>
class ReferenceFieldOf final : public ReferenceField {
 public:
  explicit ReferenceFieldOf(Ref<T>& ref) : _ref(&ref) {}
  Object* Get() const override { return _ref->Get(); }
  bool Set(Object* target) override {
    if (target == nullptr) {
      _ref->Reset();
      return true;
    }
    T* t = dynamic_cast<T*>(target);
    if (t == nullptr) return false;
    _ref->Reset(t);
    return true;
  }
  bool SetFromObject(SceneObject& object) override {
    if constexpr (std::is_same_v<T, SceneObject>) {
      _ref->Reset(&object);
      return true;
    } else {
      Object* found = FirstComponentOf(object, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
      if (found == nullptr) return false;
      _ref->Reset(dynamic_cast<T*>(found));
      return true;
    }
  }
  void Clear() override { _ref->Reset(); }
  bool IsComponentReference() const override { return !std::is_same_v<T, SceneObject>; }
  TypeId TargetType() const override { return TypeIdOf<T>(); }
  std::unique_ptr<ReferenceField> Clone() const override { return std::make_unique<ReferenceFieldOf>(*this); }

 private:
  Ref<T>* _ref;
};

template <class T>
class AssetFieldOf final : public AssetField {
 public:
  explicit AssetFieldOf(std::shared_ptr<T>& p) : _p(&p) {}
  std::string_view Kind() const override {
    if constexpr (requires { T::KindName; }) {
      return T::KindName;
    } else {
      return {};
    }
  }
  std::shared_ptr<Asset> Get() const override { return *_p; }
  bool Set(std::shared_ptr<Asset> asset) override {
    if (!asset) {
      _p->reset();
      return true;
    }
    auto t = std::dynamic_pointer_cast<T>(asset);
    if (!t) return false;
    *_p = std::move(t);
    return true;
  }
  bool Accepts(const Asset& asset) const override { return dynamic_cast<const T*>(&asset) != nullptr; }
  std::unique_ptr<AssetField> Clone() const override { return std::make_unique<AssetFieldOf>(*this); }

 private:
  std::shared_ptr<T>* _p;
};

template <class T>
class ListFieldOf final : public ListField {
 public:
  explicit ListFieldOf(std::vector<T>& v) : _v(&v) {}
  std::size_t Size() const override { return _v->size(); }
  void Resize(std::size_t size) override { _v->resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override;
  std::unique_ptr<ListField> Clone() const override { return std::make_unique<ListFieldOf>(*this); }

 private:
  std::vector<T>* _v;
};

template <class T>
class RecordFieldOf final : public RecordField {
 public:
  explicit RecordFieldOf(T& r) : _r(&r) {}
  void Visit(FieldVisitor& visitor) override { _r->Describe(visitor); }
  std::unique_ptr<RecordField> Clone() const override { return std::make_unique<RecordFieldOf>(*this); }

 private:
  T* _r;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& value, const FieldInfo& info) {
  InfoScope scope(*this, info);
  if constexpr (detail::Primitive<T>) {
    Visit(name, value);
  } else if constexpr (detail::NamedEnum<T>) {
    detail::EnumFieldOf<T> f(value, EnumEntries(value));
    VisitEnum(name, f);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::ReferenceFieldOf<typename detail::IsRef<T>::Type> f(value);
    VisitReference(name, f);
  } else if constexpr (detail::IsSharedAsset<T>::value) {
    detail::AssetFieldOf<typename detail::IsSharedAsset<T>::Type> f(value);
    VisitAsset(name, f);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::ListFieldOf<typename detail::IsVector<T>::Type> f(value);
    VisitList(name, f);
  } else if constexpr (detail::Record<T>) {
    detail::RecordFieldOf<T> f(value);
    VisitRecord(name, f);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be described");
  }
}

template <class E>
void FieldVisitor::Enum(std::string_view name, E& value, std::span<const EnumEntry> entries,
                        const FieldInfo& info) {
  static_assert(std::is_enum_v<E>);
  InfoScope scope(*this, info);
  detail::EnumFieldOf<E> f(value, entries);
  VisitEnum(name, f);
}

template <class T>
void detail::ListFieldOf<T>::VisitElement(std::size_t index, FieldVisitor& visitor) {
  // std::vector<bool> has no bool& elements: use std::vector<char> or a record instead.
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> cannot be described");
  visitor.Field("", (*_v)[index]);
}

}  // namespace Platform
