/*
 * Routes each proxy by whether its object is fixed: moving ones go to the inherited Dbvt, fixed
 * ones to a tree or a grid held here. createProxy asks once and records the answer in the proxy's
 * stage, which later calls read instead of asking again. Both kinds share the inherited pair cache
 * and identity counter, so pairs found here are kept and cleaned up like the Dbvt's own. Queries
 * run the inherited walk first, then search whichever fixed container is in use.
 */
#include "platform/physics/detail/Broadphase.h"

#include <algorithm>

namespace Platform::detail {

namespace {

// The grid takes one half size per entry, so the longest is used: a box of 4 by 2 by 6 enters with
// 3. Candidates can therefore miss the real bounds, and callers test those again.
void InsertInGrid(LooseGrid& grid, int handle, const btVector3& lo, const btVector3& hi) {
  const btVector3 half = (hi - lo) * 0.5f;
  grid.Insert(handle, (lo + hi) * 0.5f, std::max({half.x(), half.y(), half.z()}));
}

// Adds the pair of each leaf met with one proxy, lower identity first, as the Dbvt's own pair
// search does.
struct PairCollider final : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == proxy) return;
    btDbvtProxy* a = other;
    btDbvtProxy* b = proxy;
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    broadphase->m_paircache->addOverlappingPair(a, b);
    // The inherited cleanup uses this count when choosing how many pairs to examine in a pass.
    ++broadphase->m_newpairs;
  }
};

// Hands each leaf met to a Bullet callback, as the Dbvt's own walks do.
template <class Callback>
struct ProxyVisitor final : btDbvt::ICollide {
  explicit ProxyVisitor(Callback& c) : callback(&c) {}
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btDbvtProxy*>(leaf->data)); }
  Callback* callback;
};

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  if (!_isFixed(userPtr)) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // The inherited call searches just the Dbvt's own sets, so pairs with fixed proxies are added
    // here.
    PairWithFixed(*static_cast<btDbvtProxy*>(proxy));
    return proxy;
  }
  // The 257th fixed proxy triggers the switch. Its slot does not carry the fixed stage yet, so
  // UseGrid passes over it and Place below puts it straight into the grid.
  if (++_live > kGridFrom && !_inGrid) UseGrid(true);
  int handle;
  if (!_free.empty()) {
    handle = _free.back();
    _free.pop_back();
  } else {
    handle = static_cast<int>(_fixed.size());
    _fixed.emplace_back();
    // Room for every proxy on the free list: leaving never allocates.
    if (_free.capacity() < _fixed.size()) _free.reserve(_fixed.size() * 2);
  }
  FixedProxy& f = _fixed[static_cast<std::size_t>(handle)];
  f.m_clientObject = userPtr;
  f.m_collisionFilterGroup = collisionFilterGroup;
  f.m_collisionFilterMask = collisionFilterMask;
  f.m_aabbMin = aabbMin;
  f.m_aabbMax = aabbMax;
  // Drawn from the counter moving proxies use, so identities stay distinct across both kinds and
  // can order a pair.
  f.m_uniqueId = ++m_gid;
  f.links[0] = f.links[1] = nullptr;
  f.stage = kFixedStage;
  f.node.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  f.node.parent = nullptr;
  f.node.childs[0] = f.node.childs[1] = nullptr;
  f.node.data = &f;
  // Pair cleanup reads bounds through leaf, so it must point at a valid node even when no tree
  // holds the proxy.
  f.leaf = &f.node;
  f.handle = handle;
  Place(f);
  PairWithMoving(f);
  return &f;
}

void Broadphase::Place(FixedProxy& f) {
  if (_inGrid) {
    f.leaf = &f.node;
    InsertInGrid(_grid, f.handle, f.m_aabbMin, f.m_aabbMax);
  } else {
    f.leaf = _tree.insert(f.node.volume, &f);
    _treeChanged = true;
  }
}

// Removing a leaf gives its node back to the tree, so leaf returns to the proxy's own node rather
// than dangle.
void Broadphase::Unplace(FixedProxy& f) {
  if (_inGrid) {
    _grid.Remove(f.handle);
  } else {
    _tree.remove(f.leaf);
  }
  f.leaf = &f.node;
}

// Takes two passes because Place and Unplace both follow _inGrid: every live proxy must leave the
// old container before the flag changes. Free slots have stage 0 and are skipped.
void Broadphase::UseGrid(bool grid) {
  for (FixedProxy& f : _fixed) {
    if (f.stage == kFixedStage) Unplace(f);
  }
  _inGrid = grid;
  for (FixedProxy& f : _fixed) {
    if (f.stage == kFixedStage) Place(f);
  }
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!IsFixed(proxy)) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  auto& f = static_cast<FixedProxy&>(*proxy);
  Unplace(f);
  m_paircache->removeOverlappingPairsContainingProxy(&f, dispatcher);
  m_needcleanup = true;
  f.m_clientObject = nullptr;
  // Must precede UseGrid below, which would otherwise place this freed slot again.
  f.stage = 0;
  _free.push_back(f.handle);
  // Goes back to the tree when 63 remain. The gap between 63 and 257 keeps a count hovering near
  // one limit from moving everything back and forth.
  if (--_live < kGridFrom / 4 && _inGrid) UseGrid(false);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  if (!IsFixed(proxy)) {
    // The Dbvt searches a moved leaf's new pairs only when its (enlarged) bounds changed.
    const bool cleanup = m_needcleanup;
    // Cleared to serve as a signal: the inherited setAabb raises it when it searches for pairs.
    // The earlier value is merged back afterwards so a cleanup already due is not lost.
    m_needcleanup = false;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    const bool searched = m_needcleanup;
    m_needcleanup = cleanup || searched;
    if (searched) PairWithFixed(*static_cast<btDbvtProxy*>(proxy));
    return;
  }
  auto& f = static_cast<FixedProxy&>(*proxy);
  if (f.m_aabbMin == aabbMin && f.m_aabbMax == aabbMax) return;
  f.m_aabbMin = aabbMin;
  f.m_aabbMax = aabbMax;
  // Kept current in both modes, since the grid queries and PairWithMoving read this volume, not
  // the tree's leaf.
  f.node.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (_inGrid) {
    InsertInGrid(_grid, f.handle, aabbMin, aabbMax);
  } else {
    _tree.update(f.leaf, f.node.volume);
  }
  m_needcleanup = true;  // pairs it has left go in the next cleanup
  PairWithMoving(f);
}

void Broadphase::PairWithFixed(btDbvtProxy& moving) {
  if (_live == 0) return;
  // These are the Dbvt's enlarged bounds, so pairs form slightly before the real boxes touch.
  const btDbvtVolume& volume = moving.leaf->volume;
  PairCollider collider;
  collider.broadphase = this;
  collider.proxy = &moving;
  if (!_inGrid) {
    _tree.collideTV(_tree.m_root, volume, collider);
    return;
  }
  _grid.ForEachNear(volume.Mins(), volume.Maxs(), [&](int h) {
    FixedProxy& f = _fixed[static_cast<std::size_t>(h)];
    if (Intersect(f.node.volume, volume)) collider.Process(&f.node);
  });
}

void Broadphase::PairWithMoving(FixedProxy& fixed) {
  PairCollider collider;
  collider.broadphase = this;
  collider.proxy = &fixed;
  // Moving proxies are spread over two sets, the second holding those that have not moved lately,
  // so both are searched.
  m_sets[0].collideTV(m_sets[0].m_root, fixed.node.volume, collider);
  m_sets[1].collideTV(m_sets[1].m_root, fixed.node.volume, collider);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  // The Dbvt's own test of a leaf against the ray, with the length the walk started with.
  const btScalar lambdaMax = rayCallback.m_lambda_max;
  if (!_inGrid) {
    ProxyVisitor<btBroadphaseRayCallback> visitor(rayCallback);
    _tree.rayTestInternal(_tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                          rayCallback.m_signs, lambdaMax, aabbMin, aabbMax, _rayStack, visitor);
    return;
  }
  _grid.ForEachAlong(rayFrom, rayTo, aabbMin, aabbMax, [&](int h) {
    FixedProxy& f = _fixed[static_cast<std::size_t>(h)];
    // Growing the leaf by the cast box lets a plain ray stand for it: a leaf from 2 to 4 and a box
    // from -1 to 1 give 1 to 5. With the default zero box the leaf is unchanged.
    btVector3 bounds[2] = {f.node.volume.Mins() - aabbMax, f.node.volume.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.0f,
                   lambdaMax)) {
      rayCallback.process(&f);
    }
  });
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (!_inGrid) {
    ProxyVisitor<btBroadphaseAabbCallback> visitor(callback);
    _tree.collideTV(_tree.m_root, bounds, visitor);
    return;
  }
  _grid.ForEachNear(aabbMin, aabbMax, [&](int h) {
    FixedProxy& f = _fixed[static_cast<std::size_t>(h)];
    if (Intersect(f.node.volume, bounds)) callback.process(&f);
  });
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
  if (_live == 0) return;
  // With both sets empty the inherited result is a zero box at the origin. The first fixed proxy
  // replaces it, as merging would stretch the bounds to the origin.
  bool first = m_sets[0].empty() && m_sets[1].empty();
  for (const FixedProxy& f : _fixed) {
    if (f.stage != kFixedStage) continue;
    if (first) {
      aabbMin = f.m_aabbMin;
      aabbMax = f.m_aabbMax;
      first = false;
    } else {
      aabbMin.setMin(f.m_aabbMin);
      aabbMax.setMax(f.m_aabbMax);
    }
  }
}

// An inherited reset restarts the identity counter, so doing it while fixed proxies live would
// hand out their identities again.
void Broadphase::resetPool(btDispatcher* dispatcher) {
  // The Dbvt starts afresh (identities too) only when it holds no proxy at all.
  if (_live == 0) btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  // A tree grown one leaf at a time is rebuilt once before it is walked again (it holds a few
  // hundred leaves at most).
  if (_treeChanged && !_inGrid) _tree.optimizeTopDown();
  // Cleared in grid mode too, where no leaves wait; Place sets it again if proxies return to the
  // tree.
  _treeChanged = false;
}

}  // namespace Platform::detail
