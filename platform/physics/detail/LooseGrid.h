#pragma once
// Internal: boxes (by the caller's handles) in a loose uniform grid, for the world's many fixed
// objects. Each box is kept in the cell of its centre; a search widens by the largest half size in
// the grid, so a box is seen once. Boxes much larger than a cell (walls, the ground) are kept in a
// short list that every search walks. Cells are twice the typical half size, chosen when the grid is
// built: on the first search after boxes were added, and again only when a box lands outside its
// bounds. Adding or removing a box allocates nothing once its cell has held that many boxes before.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/detail/Bullet.h"

namespace Platform::detail {

class LooseGrid {
 public:
  /// Puts the box of a handle (small numbers the caller reuses) in the grid, or moves it there: by
  /// its centre and its largest half extent.
  void Insert(int handle, const btVector3& centre, float half);
  void Remove(int handle);
  std::size_t Size() const { return _count; }

  /// Visits every box that may overlap [lo, hi] (and some that do not), each once.
  template <class Visit>
  void ForEachNear(const btVector3& lo, const btVector3& hi, Visit&& visit);
  /// Visits every box that may overlap the segment from `from` to `to` swept by the box [extentLo,
  /// extentHi] around it, each once, roughly nearest first. Not to be nested in another visit.
  template <class Visit>
  void ForEachAlong(const btVector3& from, const btVector3& to, const btVector3& extentLo,
                    const btVector3& extentHi, Visit&& visit);

 private:
  struct Item {
    btVector3 centre{0, 0, 0};
    float half = 0.0f;  // the largest half extent
    int cell = -3;      // its cell; -1 for the large list, -2 when not in the grid, -3 when unused
  };
  void Rebuild();
  void InsertInGrid(int handle);
  void EraseFromGrid(int handle);
  bool CellOf(const btVector3& p, int& cx, int& cy, int& cz) const;
  std::size_t CellIndex(int cx, int cy, int cz) const {
    return (static_cast<std::size_t>(cz) * _ny + cy) * _nx + cx;
  }
  // The range of cells whose boxes may overlap [lo, hi]; false when there is none.
  bool CellRange(const btVector3& lo, const btVector3& hi, int range[6]) const;
  bool ClipToGrid(btVector3& from, btVector3& to, const btVector3& grow) const;

  std::vector<Item> _items;
  std::size_t _count = 0;
  bool _valid = false;  // the grid holds every box
  bool _rebuilding = false;
  float _cell = 1.0f;
  float _maxHalf = 0.0f;  // largest half size of a box in the cells
  btVector3 _origin{0, 0, 0};
  int _nx = 0, _ny = 0, _nz = 0;
  std::vector<std::vector<int>> _cells;
  std::vector<int> _large;
  std::vector<float> _sizes;             // scratch of Rebuild
  std::vector<std::uint32_t> _visited;  // per cell: the walk that last visited it
  std::uint32_t _walk = 0;
};

template <class Visit>
void LooseGrid::ForEachNear(const btVector3& lo, const btVector3& hi, Visit&& visit) {
  if (_count == 0) return;
  if (!_valid) Rebuild();
  for (int h : _large) visit(h);
  int r[6];
  if (!CellRange(lo, hi, r)) return;
  for (int z = r[2]; z <= r[5]; ++z) {
    for (int y = r[1]; y <= r[4]; ++y) {
      for (int x = r[0]; x <= r[3]; ++x) {
        for (int h : _cells[CellIndex(x, y, z)]) visit(h);
      }
    }
  }
}

template <class Visit>
void LooseGrid::ForEachAlong(const btVector3& from, const btVector3& to, const btVector3& extentLo,
                             const btVector3& extentHi, Visit&& visit) {
  if (_count == 0) return;
  if (!_valid) Rebuild();
  for (int h : _large) visit(h);
  if (_nx == 0) return;
  btVector3 a = from, b = to;
  btVector3 grow(_maxHalf, _maxHalf, _maxHalf);
  grow += extentHi.absolute() + extentLo.absolute();
  if (!ClipToGrid(a, b, grow)) return;
  // Pieces of about a cell each, nearest first; a cell two pieces share is visited once.
  if (++_walk == 0) {
    std::fill(_visited.begin(), _visited.end(), 0u);
    _walk = 1;
  }
  const btVector3 d = b - a;
  const float longest = std::max({std::fabs(d.x()), std::fabs(d.y()), std::fabs(d.z())});
  const int pieces = std::max(1, static_cast<int>(std::ceil(longest / _cell)));
  btVector3 p0 = a;
  for (int k = 1; k <= pieces; ++k) {
    const btVector3 p1 = k == pieces ? b : a + d * (static_cast<float>(k) / static_cast<float>(pieces));
    btVector3 lo = p0, hi = p0;
    lo.setMin(p1);
    hi.setMax(p1);
    int r[6];
    if (CellRange(lo + extentLo, hi + extentHi, r)) {
      for (int z = r[2]; z <= r[5]; ++z) {
        for (int y = r[1]; y <= r[4]; ++y) {
          for (int x = r[0]; x <= r[3]; ++x) {
            const std::size_t c = CellIndex(x, y, z);
            if (_visited[c] == _walk) continue;
            _visited[c] = _walk;
            for (int h : _cells[c]) visit(h);
          }
        }
      }
    }
    p0 = p1;
  }
}

}  // namespace Platform::detail
