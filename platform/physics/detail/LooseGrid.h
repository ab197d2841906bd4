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
  /// Cells of `cellSize` times the typical half size; boxes whose half size passes `largeSize` cells
  /// go to the large list.
  explicit LooseGrid(float cellSize = 2.0f, float largeSize = 1.0f)
      : _cellSize(cellSize), _largeSize(largeSize) {}

  /// Puts the box of a handle (small numbers the caller reuses) in the grid, or moves it there: by
  /// its centre and its largest half extent.
  void Insert(int handle, const btVector3& centre, float half);
  void Remove(int handle);
  std::size_t Size() const { return _count; }

  /// Visits every box that may overlap [lo, hi] (and some that do not), each once.
  template <class Visit>
  void ForEachNear(const btVector3& lo, const btVector3& hi, Visit&& visit);
  /// Visits every box that may overlap the segment from `from` to `to` swept by the box [extentLo,
  /// extentHi] around it, each once, roughly nearest first.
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
  // A cell coordinate, clamped into [-1, n] before the conversion (a far-flung box must not
  // overflow it; a coordinate that is no number counts as below the grid).
  template <class Visit>
  void VisitAllInCells(Visit& visit) {
    for (int h = 0; h < static_cast<int>(_items.size()); ++h) {
      if (_items[static_cast<std::size_t>(h)].cell >= 0) visit(h);
    }
  }
  static int CellCoordinate(float v, int n) {
    const float f = std::floor(v);
    if (!(f >= -1.0f)) return -1;
    if (f > static_cast<float>(n)) return n;
    return static_cast<int>(f);
  }

  float _cellSize;
  float _largeSize;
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
  std::vector<float> _sizes;  // scratch of Rebuild
};

template <class Visit>
void LooseGrid::ForEachNear(const btVector3& lo, const btVector3& hi, Visit&& visit) {
  if (_count == 0) return;
  if (!_valid) Rebuild();
  for (int h : _large) visit(h);
  int r[6];
  if (!CellRange(lo, hi, r)) return;
  const double cells = double(r[3] - r[0] + 1) * double(r[4] - r[1] + 1) * double(r[5] - r[2] + 1);
  // A region of more cells than there are handles to look through: looking at each is cheaper (the
  // handles, not the boxes: a picture gone leaves its handles behind, unused, for the next).
  if (cells >= static_cast<double>(_items.size())) {
    VisitAllInCells(visit);
    return;
  }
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
  const btVector3 d = b - a;
  // Column by column of cells along the ray's longest axis, nearest first: a box can meet the ray
  // only where the ray passes within the box's reach of its column, and there the ray's span across
  // the other two axes bounds the cells to visit. Columns do not overlap, so each cell comes once.
  const int k = d.absolute().maxAxis(), i = (k + 1) % 3, j = (k + 2) % 3;
  const int n[3] = {_nx, _ny, _nz};
  const float m = _maxHalf;
  auto cell = [&](float v, int axis) {
    return std::clamp(CellCoordinate((v - _origin[axis]) / _cell, n[axis]), 0, n[axis] - 1);
  };
  const float lowK = std::min(a[k], b[k]) + extentLo[k] - m, highK = std::max(a[k], b[k]) + extentHi[k] + m;
  const int first = cell(d[k] >= 0.0f ? lowK : highK, k), last = cell(d[k] >= 0.0f ? highK : lowK, k);
  const int step = first <= last ? 1 : -1;
  // About the cells the walk would visit; when the handles are fewer, looking at each is cheaper.
  const int columns = (last - first) * step + 1;
  const float spanI = std::fabs(d[i]) / static_cast<float>(columns) + extentHi[i] - extentLo[i] + 2.0f * m;
  const float spanJ = std::fabs(d[j]) / static_cast<float>(columns) + extentHi[j] - extentLo[j] + 2.0f * m;
  const double cells = double(columns) * (spanI / _cell + 1.0) * (spanJ / _cell + 1.0);
  if (cells >= static_cast<double>(_items.size())) {
    VisitAllInCells(visit);
    return;
  }
  int c[3];
  for (c[k] = first;; c[k] += step) {
    float t0 = 0.0f, t1 = 1.0f;
    if (std::fabs(d[k]) > 1e-20f) {
      const float x0 = _origin[k] + static_cast<float>(c[k]) * _cell;
      float ta = (x0 - extentHi[k] - m - a[k]) / d[k], tb = (x0 + _cell - extentLo[k] + m - a[k]) / d[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    if (t0 <= t1) {
      const btVector3 p0 = a + d * t0, p1 = a + d * t1;
      const int i0 = cell(std::min(p0[i], p1[i]) + extentLo[i] - m, i);
      const int i1 = cell(std::max(p0[i], p1[i]) + extentHi[i] + m, i);
      const int j0 = cell(std::min(p0[j], p1[j]) + extentLo[j] - m, j);
      const int j1 = cell(std::max(p0[j], p1[j]) + extentHi[j] + m, j);
      for (c[j] = j0; c[j] <= j1; ++c[j]) {
        for (c[i] = i0; c[i] <= i1; ++c[i]) {
          for (int h : _cells[CellIndex(c[0], c[1], c[2])]) visit(h);
        }
      }
    }
    if (c[k] == last) break;
  }
}

}  // namespace Platform::detail
