#pragma once
// Internal: the world's static, axis-aligned solid boxes in a loose uniform grid (LooseGrid.h), with
// the two questions a sphere moving among them asks: where does a straight move first reach a box,
// and which boxes are within a distance now. Boxes are rounded by their margin, as Bullet's box
// shapes are: the solid is the points within `margin` of the core box.
//
// Adding or removing a box allocates nothing once its cell has held that many boxes before; the
// grid is rebuilt (allocating) only when a box lands outside its bounds.

#include <cstdint>
#include <vector>

#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/LooseGrid.h"

namespace Platform::detail {

/// Earliest t in [0, 1] at which p + t d comes within r of the box [lo, hi], for a start farther than
/// r from it; false when never. A ray against a margin-rounded box is the case r = margin.
bool SweepRoundedBox(const btVector3& p, const btVector3& d, const btVector3& lo, const btVector3& hi,
                     float r, float& t);

class BoxLattice {
 public:
  struct Box {
    btVector3 coreMin, coreMax;  // the box less its margin
    float margin = 0.0f;
    float reach = 0.0f;     // the farthest a contact with it is kept (Bullet's breaking threshold)
    void* owner = nullptr;  // nullptr for a free slot
  };
  /// A sweep's first hit.
  struct Hit {
    float fraction = 1.0f;  // of the motion
    btVector3 normal;       // from the box towards the sphere
    btVector3 point;        // on the box's surface
    void* owner = nullptr;
  };
  /// A box within reach of a sphere: separation between the surfaces (negative while overlapping).
  struct Near {
    float separation;
    btVector3 normal;  // from the box towards the sphere
    btVector3 point;   // midway between the surfaces
    void* owner;
  };

  /// Adds a box by centre and half extents (margin included), with the farthest its contacts reach;
  /// returns its handle.
  int Add(const btVector3& centre, const btVector3& half, float margin, float reach, void* owner);
  void Remove(int handle);
  std::size_t Size() const { return _count; }

  /// The first box a sphere of this radius reaches moving from `from` by `motion` while moving into
  /// it (a box the sphere starts inside, or is leaving, is no hit). False when it reaches none.
  bool Sweep(const btVector3& from, const btVector3& motion, float radius, Hit& hit);
  /// Every box whose surface is within `reach` (and its own reach) of the sphere's surface.
  void FindNear(const btVector3& centre, float radius, float reach, std::vector<Near>& out);

 private:
  std::vector<Box> _boxes;
  std::vector<int> _free;
  std::size_t _count = 0;
  LooseGrid _grid;  // by handle
};

}  // namespace Platform::detail
