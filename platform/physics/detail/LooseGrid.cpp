/*
 * Files boxes by their centre in a uniform grid that is built lazily. Insert and Remove edit the
 * cells in place; a box landing outside the bounds just marks the grid invalid, and the next
 * search calls Rebuild, which picks cell size and bounds from the stored items and files them
 * again through InsertInGrid. Each item's cell number ties the methods together, as it tells which
 * list holds the handle. Searches narrow their work with CellRange or ClipToGrid, widened by the
 * largest half size in the cells.
 */
#include "platform/physics/detail/LooseGrid.h"

namespace Platform::detail {

namespace {

// The grid never grows past this many cells; a sparser field gets larger cells instead.
constexpr std::size_t kMaxCells = std::size_t{1} << 21;

}  // namespace

void LooseGrid::Insert(int handle, const btVector3& centre, float half) {
  if (handle < 0) return;
  if (static_cast<std::size_t>(handle) >= _items.size()) _items.resize(static_cast<std::size_t>(handle) + 1);
  Item& item = _items[static_cast<std::size_t>(handle)];
  // Erasing leaves -2, not -3, so the count below rises only for an unused handle and moving a box
  // does not count it twice.
  if (item.cell != -3) EraseFromGrid(handle);
  if (item.cell == -3) ++_count;
  item.centre = centre;
  item.half = half;
  item.cell = -2;
  InsertInGrid(handle);
}

void LooseGrid::Remove(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= _items.size()) return;
  Item& item = _items[static_cast<std::size_t>(handle)];
  if (item.cell == -3) return;
  EraseFromGrid(handle);
  item.cell = -3;
  --_count;
}

bool LooseGrid::CellOf(const btVector3& p, int& cx, int& cy, int& cz) const {
  const btVector3 rel = (p - _origin) / _cell;
  cx = CellCoordinate(rel.x(), _nx);
  cy = CellCoordinate(rel.y(), _ny);
  cz = CellCoordinate(rel.z(), _nz);
  return cx >= 0 && cy >= 0 && cz >= 0 && cx < _nx && cy < _ny && cz < _nz;
}

void LooseGrid::InsertInGrid(int h) {
  if (!_valid) return;  // the next search rebuilds
  Item& item = _items[static_cast<std::size_t>(h)];
  // Negated so that a half size that is no number also goes to the large list. With cells of 1 and
  // a large size of 1, a half size of 1 stays in the cells and 1.2 does not.
  if (!(item.half <= _largeSize * _cell)) {
    _large.push_back(h);
    item.cell = -1;
    return;
  }
  int cx, cy, cz;
  if (!CellOf(item.centre, cx, cy, cz)) {
    if (_rebuilding) {
      // Outside the bounds just made for it (a position that is no number): searched always.
      _large.push_back(h);
      item.cell = -1;
    } else {
      _valid = false;
    }
    return;
  }
  const std::size_t c = CellIndex(cx, cy, cz);
  _cells[c].push_back(h);
  item.cell = static_cast<int>(c);
  // Removing the largest box does not lower this, so searches stay wider than needed until the
  // next rebuild.
  _maxHalf = std::max(_maxHalf, item.half);
}

void LooseGrid::EraseFromGrid(int h) {
  Item& item = _items[static_cast<std::size_t>(h)];
  const int c = item.cell;
  item.cell = -2;
  std::vector<int>* list = c >= 0 ? &_cells[static_cast<std::size_t>(c)] : c == -1 ? &_large : nullptr;
  if (list == nullptr) return;
  // Kept in order: the order boxes are visited in decides between equal hits.
  auto it = std::find(list->begin(), list->end(), h);
  if (it != list->end()) list->erase(it);
}

void LooseGrid::Rebuild() {
  _valid = true;
  _large.clear();
  for (auto& cell : _cells) cell.clear();
  _sizes.clear();
  for (const Item& item : _items) {
    // A size that is no number goes to the large list; it must not take part in the ordering.
    if (item.cell != -3 && std::isfinite(item.half)) _sizes.push_back(item.half);
  }
  if (_count == 0) {
    _nx = _ny = _nz = 0;
    return;
  }
  if (_sizes.empty()) _sizes.push_back(0.5f);
  // Cells twice the typical half size hold about one box each in a packed field.
  auto mid = _sizes.begin() + static_cast<std::ptrdiff_t>(_sizes.size() / 2);
  std::nth_element(_sizes.begin(), mid, _sizes.end());
  // The median keeps a few huge boxes from setting the cell size: half sizes 0.5, 0.5 and 4 with a
  // factor of 2 give cells of 1. The lower bound keeps later divisions valid when boxes have no
  // size.
  _cell = std::max(_cellSize * *mid, 1e-3f);
  if (!std::isfinite(_cell)) _cell = 1.0f;
  btVector3 lo, hi;
  for (int tries = 0;; ++tries) {
    lo = btVector3(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY);
    hi = -lo;
    for (const Item& item : _items) {
      // Boxes bound for the large list do not stretch the bounds. Tested again in each try, since
      // a doubled cell size lets more boxes into the cells.
      if (item.cell == -3 || !(item.half <= _largeSize * _cell)) continue;
      lo.setMin(item.centre);
      hi.setMax(item.centre);
    }
    if (lo.x() > hi.x()) lo = hi = btVector3(0, 0, 0);
    // Room around the boxes there are, so boxes placed later nearby need no new grid.
    const btVector3 pad = (hi - lo) * 0.25f + btVector3(_cell, _cell, _cell) * 2.0f;
    lo -= pad;
    hi += pad;
    const btVector3 n = (hi - lo) / _cell;
    const double cells = (std::floor(n.x()) + 1.0) * (std::floor(n.y()) + 1.0) * (std::floor(n.z()) + 1.0);
    if (!std::isfinite(cells) || tries == 64) {
      _nx = _ny = _nz = 1;
      break;
    }
    if (cells <= static_cast<double>(kMaxCells)) {
      _nx = static_cast<int>(n.x()) + 1;
      _ny = static_cast<int>(n.y()) + 1;
      _nz = static_cast<int>(n.z()) + 1;
      break;
    }
    _cell *= 2.0f;
  }
  _origin = lo;
  const std::size_t cells = static_cast<std::size_t>(_nx) * _ny * _nz;
  _cells.resize(cells);
  _maxHalf = 0.0f;
  // Without this flag a box that fits no cell would mark the grid invalid again, and every search
  // would rebuild it.
  _rebuilding = true;
  for (int h = 0; h < static_cast<int>(_items.size()); ++h) {
    Item& item = _items[static_cast<std::size_t>(h)];
    if (item.cell == -3) continue;
    item.cell = -2;
    InsertInGrid(h);
  }
  _rebuilding = false;
}

bool LooseGrid::CellRange(const btVector3& lo, const btVector3& hi, int r[6]) const {
  if (_nx == 0) return false;
  // A box may reach this far from the cell of its centre. With origin 0, cells of 1 and a largest
  // half size of 0.5, a search from 2.2 to 2.4 widens to 1.7 to 2.9 and looks in cells 1 and 2.
  const btVector3 grow(_maxHalf, _maxHalf, _maxHalf);
  const btVector3 a = (lo - grow - _origin) / _cell, b = (hi + grow - _origin) / _cell;
  r[0] = std::max(0, CellCoordinate(a.x(), _nx));
  r[1] = std::max(0, CellCoordinate(a.y(), _ny));
  r[2] = std::max(0, CellCoordinate(a.z(), _nz));
  r[3] = std::min(_nx - 1, CellCoordinate(b.x(), _nx));
  r[4] = std::min(_ny - 1, CellCoordinate(b.y(), _ny));
  r[5] = std::min(_nz - 1, CellCoordinate(b.z(), _nz));
  return r[0] <= r[3] && r[1] <= r[4] && r[2] <= r[5];
}

bool LooseGrid::ClipToGrid(btVector3& from, btVector3& to, const btVector3& grow) const {
  const btVector3 lo = _origin - grow;
  const btVector3 hi =
      _origin + btVector3(static_cast<float>(_nx), static_cast<float>(_ny), static_cast<float>(_nz)) * _cell +
      grow;
  const btVector3 d = to - from;
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(from[i]) || !std::isfinite(d[i])) return false;
    if (std::fabs(d[i]) < 1e-20f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - from[i]) / d[i], tb = (hi[i] - from[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  // Both ends are measured from the old start, so it is copied before being overwritten. Against
  // grown bounds of 0 to 10, a segment from -5 to 15 gets t0 = 0.25 and t1 = 0.75 and becomes 0 to
  // 10.
  const btVector3 start = from;
  from = start + d * t0;
  to = start + d * t1;
  return true;
}

}  // namespace Platform::detail
