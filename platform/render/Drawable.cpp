#include "platform/render/Drawable.h"

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// One list per order, in the order drawables were listed. An unlisted drawable leaves a hole that
// the next QueueAll closes, so unlisting thousands at once costs one pass, not one each.
struct OrderList {
  std::vector<Drawable*> items;
  std::size_t holes = 0;
};

bool queueing = false;  // QueueAll walks the lists by index: nothing moves them meanwhile

// Never freed: a drawable destroyed during the process's exit (one held by a static) still finds them.
OrderList* Lists() {
  static OrderList* lists = new OrderList[DrawOrderCount];
  return lists;
}

}  // namespace

bool DrawContext::Owns(const Component& component) const {
  return &component.GetSceneObject().GetEngine() == engine;
}

bool DrawContext::Sees(const Component& component) const {
  if (!component.IsActiveAndEnabled() || !Owns(component)) return false;
  const int layer = component.GetSceneObject().GetLayer();
  return layer < 0 || layer > 31 || (cullingMask & (1u << layer)) != 0;
}

void DrawContext::SetView(const CameraView& cameraView, std::uint32_t mask) {
  view = cameraView;
  cullingMask = mask;
  viewSet = true;
}

void Drawable::CloseHoles(std::vector<Drawable*>& items) {
  std::erase(items, nullptr);
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->_slot = i;
}

Drawable::Drawable(DrawOrder order, bool listed) : _order(order) {
  if (listed) SetListed(true);
}

Drawable::Drawable(const Drawable& other) : Drawable(other._order, other.IsListed()) {}

Drawable::~Drawable() {
  SetListed(false);
}

void Drawable::SetListed(bool listed) {
  if (listed == IsListed()) return;
  OrderList& list = Lists()[static_cast<int>(_order)];
  if (!listed) {
    list.items[_slot] = nullptr;
    ++list.holes;
    _slot = Unlisted;
    return;
  }
  // Runs that never render (headless play) still close their holes once they are half the list.
  if (!queueing && list.holes > 64 && list.holes * 2 > list.items.size()) {
    CloseHoles(list.items);
    list.holes = 0;
  }
  _slot = list.items.size();
  list.items.push_back(this);
}

std::size_t Drawable::ListedCount(DrawOrder order) {
  const OrderList& list = Lists()[static_cast<int>(order)];
  return list.items.size() - list.holes;
}

void Drawable::QueueAll(DrawContext& context) {
  struct Walk {
    Walk() { queueing = true; }
    ~Walk() { queueing = false; }
  } walk;
  for (int order = 0; order < DrawOrderCount; ++order) {
    OrderList& list = Lists()[order];
    if (list.holes > 0) {
      CloseHoles(list.items);
      list.holes = 0;
    }
    // Indices: a drawable made while queueing is listed at the end and queues in this frame.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (Drawable* d = list.items[i]) d->QueueItems(context);
    }
  }
}

}  // namespace Platform
