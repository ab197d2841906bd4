#pragma once
// Internal: Bullet's Dbvt broadphase with the world's fixed objects kept apart. A fixed object is one
// that pairs with no other fixed object (the world's filter rejects every such pair: static shapes
// and static bodies meet only what moves). Those pairs are never searched for: fixed objects live in
// a container of their own, so thousands of them join (a picture's blocks) without an insertion
// into the Dbvt's trees and a pair search each, and leave as cheaply. While they are few they sit in
// a tree of their own (which answers rays best); past a few hundred they move to a loose grid, where
// joining and leaving cost next to nothing. Pairs between a fixed and a moving object are found when
// either arrives or moves, as the Dbvt finds them, by the same bounds overlap; the pairs kept, and
// every ray and bounds query, are the ones the plain Dbvt gives (only the order in which equal
// candidates are met may differ).

#include <deque>
#include <vector>

#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/LooseGrid.h"

namespace Platform::detail {

class Broadphase final : public btDbvtBroadphase {
 public:
  /// isFixed tells, from a collision object's client pointer, whether it is fixed (asked once,
  /// when it joins).
  explicit Broadphase(bool (*isFixed)(const void* clientObject)) : _isFixed(isFixed) {}

  /// Fixed objects.
  std::size_t FixedCount() const { return _live; }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  // A fixed object's proxy, with the leaf the Dbvt's pair cleanup reads its bounds from.
  struct FixedProxy : btDbvtProxy {
    FixedProxy() : btDbvtProxy(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 0, 0) { stage = 0; }
    btDbvtNode node{};
    int handle = -1;
  };
  static constexpr int kFixedStage = STAGECOUNT + 1;
  static bool IsFixed(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->stage == kFixedStage;
  }
  // Fixed objects move to the grid past this many, and back to the tree below a quarter of it.
  static constexpr std::size_t kGridFrom = 256;
  // Into the container in use, or out of it.
  void Place(FixedProxy& f);
  void Unplace(FixedProxy& f);
  void UseGrid(bool grid);
  // Pairs of a moving proxy with the fixed ones its leaf overlaps.
  void PairWithFixed(btDbvtProxy& moving);
  // Pairs of a fixed proxy with the moving ones it overlaps.
  void PairWithMoving(FixedProxy& fixed);

  bool (*_isFixed)(const void*);
  std::size_t _live = 0;
  bool _inGrid = false;
  bool _treeChanged = false;  // leaves were added since the tree was last rebuilt
  btDbvt _tree;
  btAlignedObjectArray<const btDbvtNode*> _rayStack;
  LooseGrid _grid{4.0f, 0.5f};
  std::deque<FixedProxy> _fixed;  // by handle; entries keep their address
  std::vector<int> _free;
};

}  // namespace Platform::detail
