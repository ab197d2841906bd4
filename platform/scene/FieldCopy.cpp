#include "platform/scene/FieldCopy.h"

#include <variant>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Object* detail::FirstComponentOf(SceneObject& object, bool (*accepts)(Object*)) {
  for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
    Component& c = object.GetComponentAt(i);
    if (!c.IsDestroyed() && accepts(&c)) return &c;
  }
  return nullptr;
}

namespace {

using Slot =
    std::variant<bool*, int*, std::uint32_t*, float*, std::string*, Vector2*, Vector3*, Vector4*, Color*,
                 Quaternion*, std::unique_ptr<EnumField>, std::unique_ptr<ReferenceField>,
                 std::unique_ptr<AssetField>, std::unique_ptr<ListField>, std::unique_ptr<RecordField>>;

// Slot lists left by finished collectors, reused by the next ones: cloning one template thousands
// of times (a picture's blocks) then collects its fields without growing new lists each time.
constexpr std::size_t MaxSpareLists = 16;
thread_local std::vector<std::vector<Slot>> t_spareLists;

// Records where each described field lives, in order.
class SlotCollector final : public FieldVisitor {
 public:
  std::vector<Slot> slots;
  SlotCollector() {
    // Room for every spare list up front, so that handing one back never allocates.
    if (t_spareLists.capacity() < MaxSpareLists) t_spareLists.reserve(MaxSpareLists);
    if (!t_spareLists.empty()) {
      slots = std::move(t_spareLists.back());
      t_spareLists.pop_back();
    }
  }
  ~SlotCollector() override {
    slots.clear();
    if (t_spareLists.size() < MaxSpareLists && slots.capacity() > 0) t_spareLists.push_back(std::move(slots));
  }
  SlotCollector(const SlotCollector&) = delete;
  SlotCollector& operator=(const SlotCollector&) = delete;
  void Visit(std::string_view, bool& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, int& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, std::uint32_t& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, float& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, std::string& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, Vector2& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, Vector3& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, Vector4& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, Color& v) override { slots.emplace_back(&v); }
  void Visit(std::string_view, Quaternion& v) override { slots.emplace_back(&v); }
  void VisitEnum(std::string_view, EnumField& f) override { slots.emplace_back(f.Clone()); }
  void VisitReference(std::string_view, ReferenceField& f) override { slots.emplace_back(f.Clone()); }
  void VisitAsset(std::string_view, AssetField& f) override { slots.emplace_back(f.Clone()); }
  void VisitList(std::string_view, ListField& f) override { slots.emplace_back(f.Clone()); }
  void VisitRecord(std::string_view, RecordField& f) override { slots.emplace_back(f.Clone()); }
};

void CopySlots(std::vector<Slot>& from, std::vector<Slot>& to, const ObjectRemap& remap);

void CopySlot(Slot& from, Slot& to, const ObjectRemap& remap) {
  if (from.index() != to.index()) return;
  std::visit(
      [&](auto& src) {
        using S = std::decay_t<decltype(src)>;
        auto& dst = std::get<S>(to);
        if constexpr (std::is_pointer_v<S>) {
          *dst = *src;
        } else if constexpr (std::is_same_v<S, std::unique_ptr<EnumField>>) {
          dst->Set(src->Get());
        } else if constexpr (std::is_same_v<S, std::unique_ptr<ReferenceField>>) {
          Object* target = src->Get();
          auto it = remap.find(target);
          if (!dst->Set(it != remap.end() ? it->second : target)) dst->Clear();
        } else if constexpr (std::is_same_v<S, std::unique_ptr<AssetField>>) {
          dst->Set(src->Get());
        } else if constexpr (std::is_same_v<S, std::unique_ptr<ListField>>) {
          dst->Resize(src->Size());
          for (std::size_t i = 0; i < src->Size(); ++i) {
            SlotCollector a;
            SlotCollector b;
            src->VisitElement(i, a);
            dst->VisitElement(i, b);
            CopySlots(a.slots, b.slots, remap);
          }
        } else if constexpr (std::is_same_v<S, std::unique_ptr<RecordField>>) {
          SlotCollector a;
          SlotCollector b;
          src->Visit(a);
          dst->Visit(b);
          CopySlots(a.slots, b.slots, remap);
        }
      },
      from);
}

void CopySlots(std::vector<Slot>& from, std::vector<Slot>& to, const ObjectRemap& remap) {
  std::size_t n = std::min(from.size(), to.size());
  for (std::size_t i = 0; i < n; ++i) CopySlot(from[i], to[i], remap);
}

}  // namespace

void CopyFields(const std::function<void(FieldVisitor&)>& describeSource,
                const std::function<void(FieldVisitor&)>& describeTarget, const ObjectRemap& remap) {
  SlotCollector a;
  SlotCollector b;
  describeSource(a);
  describeTarget(b);
  CopySlots(a.slots, b.slots, remap);
}

}  // namespace Platform
