#include "platform/physics/detail/BoxLattice.h"

#include <algorithm>
#include <cmath>

namespace Platform::detail {

namespace {

// The grid never grows past this many cells; a sparser field gets larger cells instead.
constexpr std::size_t kMaxCells = std::size_t{1} << 21;
// Squared motion below this counts as none when solving for a time of contact.
constexpr float kParallel = 1e-12f;

btVector3 Clamp(const btVector3& p, const btVector3& lo, const btVector3& hi) {
  return {std::clamp(p.x(), lo.x(), hi.x()), std::clamp(p.y(), lo.y(), hi.y()),
          std::clamp(p.z(), lo.z(), hi.z())};
}

// Earliest t in [0, 1] at which p + t d is within r of the point c; false when never.
bool SweepPoint(const btVector3& p, const btVector3& d, const btVector3& c, float r, float& t) {
  const btVector3 m = p - c;
  const float a = d.dot(d);
  const float b = m.dot(d);
  const float cc = m.dot(m) - r * r;
  if (a < kParallel) return false;
  const float disc = b * b - a * cc;
  if (disc < 0.0f) return false;
  const float root = (-b - std::sqrt(disc)) / a;
  if (root < 0.0f || root > 1.0f) return false;
  t = root;
  return true;
}

// Earliest t in [0, 1] at which p + t d is within r of the segment of axis k from a to a + len e_k.
bool SweepEdge(const btVector3& p, const btVector3& d, const btVector3& a, int k, float len, float r,
               float& t) {
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  const float mi = p[i] - a[i], mj = p[j] - a[j];
  const float qa = d[i] * d[i] + d[j] * d[j];
  const float qc = mi * mi + mj * mj - r * r;
  btVector3 b = a;
  b[k] += len;
  if (qc <= 0.0f || qa < kParallel) {
    // Inside the edge's infinite cylinder already, or moving along it: only its ends can be reached.
    if (qc > 0.0f) return false;
    float ta, tb;
    bool ha = SweepPoint(p, d, a, r, ta), hb = SweepPoint(p, d, b, r, tb);
    if (!ha && !hb) return false;
    t = ha && hb ? std::min(ta, tb) : ha ? ta : tb;
    return true;
  }
  const float qb = mi * d[i] + mj * d[j];
  const float disc = qb * qb - qa * qc;
  if (disc < 0.0f) return false;
  const float root = (-qb - std::sqrt(disc)) / qa;
  if (root > 1.0f) return false;
  const float along = p[k] + root * d[k];
  if (root >= 0.0f && along >= a[k] && along <= b[k]) {
    t = root;
    return true;
  }
  // The cylinder is met beyond the edge's ends (or behind the start): the end spheres decide.
  float ta, tb;
  bool ha = SweepPoint(p, d, a, r, ta), hb = SweepPoint(p, d, b, r, tb);
  if (!ha && !hb) return false;
  t = ha && hb ? std::min(ta, tb) : ha ? ta : tb;
  return true;
}

}  // namespace

bool SweepRoundedBox(const btVector3& p, const btVector3& d, const btVector3& lo, const btVector3& hi,
                     float r, float& t) {
  float enter = -SIMD_INFINITY, exit = SIMD_INFINITY;
  for (int i = 0; i < 3; ++i) {
    const float a = lo[i] - r, b = hi[i] + r;
    if (std::fabs(d[i]) < 1e-12f) {
      if (p[i] < a || p[i] > b) return false;
      continue;
    }
    float t1 = (a - p[i]) / d[i], t2 = (b - p[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (exit < 0.0f || enter > 1.0f) return false;
  const btVector3 q = p + d * std::max(enter, 0.0f);
  int outside = 0;
  for (int i = 0; i < 3; ++i) outside += (q[i] < lo[i] || q[i] > hi[i]) ? 1 : 0;
  if (outside <= 1 && enter >= 0.0f) {
    t = enter;  // through a face
    return true;
  }
  // Near an edge or a corner: the rounded edges (whose ends are the corners) decide.
  bool found = false;
  float best = 2.0f;
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const float len = hi[k] - lo[k];
    for (int side = 0; side < 4; ++side) {
      btVector3 a;
      a[k] = lo[k];
      a[i] = (side & 1) != 0 ? hi[i] : lo[i];
      a[j] = (side & 2) != 0 ? hi[j] : lo[j];
      float te;
      if (SweepEdge(p, d, a, k, len, r, te) && te < best) {
        best = te;
        found = true;
      }
    }
  }
  if (found) t = best;
  return found;
}

namespace {

// A cell coordinate, clamped into [-1, n] before the conversion (a far-flung sphere must not
// overflow it).
int CellCoordinate(float v, int n) {
  const float f = std::floor(v);
  if (!(f >= -1.0f)) return -1;
  if (f > static_cast<float>(n)) return n;
  return static_cast<int>(f);
}

float MaxHalf(const BoxLattice::Box& b) {
  btVector3 h = (b.coreMax - b.coreMin) * 0.5f;
  return std::max({h.x(), h.y(), h.z()}) + b.margin;
}

btVector3 CentreOf(const BoxLattice::Box& b) {
  return (b.coreMin + b.coreMax) * 0.5f;
}

}  // namespace

int BoxLattice::Add(const btVector3& centre, const btVector3& half, float margin, float reach, void* owner) {
  int h;
  if (!_free.empty()) {
    h = _free.back();
    _free.pop_back();
  } else {
    h = static_cast<int>(_boxes.size());
    _boxes.emplace_back();
    _cellOf.push_back(-2);
    // Room for every box on the free list: removing boxes never allocates.
    if (_free.capacity() < _boxes.size()) _free.reserve(_boxes.size() * 2);
  }
  btVector3 core = half - btVector3(margin, margin, margin);
  core.setMax(btVector3(0, 0, 0));
  _boxes[h] = Box{centre - core, centre + core, margin, reach, owner};
  _cellOf[h] = -2;
  ++_count;
  InsertInGrid(h);
  return h;
}

void BoxLattice::Remove(int handle) {
  if (handle < 0 || handle >= static_cast<int>(_boxes.size()) || _boxes[handle].owner == nullptr) return;
  EraseFromGrid(handle);
  _boxes[handle].owner = nullptr;
  _cellOf[handle] = -2;
  _free.push_back(handle);
  --_count;
}

bool BoxLattice::CellOf(const btVector3& p, int& cx, int& cy, int& cz) const {
  const btVector3 rel = (p - _origin) / _cell;
  cx = CellCoordinate(rel.x(), _nx);
  cy = CellCoordinate(rel.y(), _ny);
  cz = CellCoordinate(rel.z(), _nz);
  return cx >= 0 && cy >= 0 && cz >= 0 && cx < _nx && cy < _ny && cz < _nz;
}

void BoxLattice::InsertInGrid(int h) {
  if (!_valid) return;  // the next search rebuilds
  const Box& b = _boxes[h];
  const float half = MaxHalf(b);
  if (half > _cell) {
    _large.push_back(h);
    _cellOf[h] = -1;
    return;
  }
  int cx, cy, cz;
  if (!CellOf(CentreOf(b), cx, cy, cz)) {
    if (_rebuilding) {
      // Outside the bounds just made for it (a position that is no number): searched always.
      _large.push_back(h);
      _cellOf[h] = -1;
    } else {
      _valid = false;
    }
    return;
  }
  const std::size_t c = CellIndex(cx, cy, cz);
  _cells[c].push_back(h);
  _cellOf[h] = static_cast<int>(c);
  _maxHalf = std::max(_maxHalf, half);
}

void BoxLattice::EraseFromGrid(int h) {
  const int c = _cellOf[h];
  std::vector<int>* list = c >= 0 ? &_cells[static_cast<std::size_t>(c)] : c == -1 ? &_large : nullptr;
  if (list == nullptr) return;
  // Kept in order: the order boxes are met in decides between equal hits.
  auto it = std::find(list->begin(), list->end(), h);
  if (it != list->end()) list->erase(it);
}

void BoxLattice::Rebuild() {
  _valid = true;
  _large.clear();
  for (auto& cell : _cells) cell.clear();
  _sizes.clear();
  btVector3 lo(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY), hi = -lo;
  for (const Box& b : _boxes) {
    if (b.owner == nullptr) continue;
    _sizes.push_back(MaxHalf(b));
  }
  if (_sizes.empty()) {
    _nx = _ny = _nz = 0;
    return;
  }
  // Cells twice the typical half size hold about one box each in a packed lattice.
  auto mid = _sizes.begin() + static_cast<std::ptrdiff_t>(_sizes.size() / 2);
  std::nth_element(_sizes.begin(), mid, _sizes.end());
  _cell = std::max(2.0f * *mid, 1e-3f);
  for (int tries = 0;; ++tries) {
    lo = btVector3(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY);
    hi = -lo;
    for (const Box& b : _boxes) {
      if (b.owner == nullptr || MaxHalf(b) > _cell) continue;
      lo.setMin(CentreOf(b));
      hi.setMax(CentreOf(b));
    }
    if (lo.x() > hi.x()) {
      lo = hi = btVector3(0, 0, 0);
    }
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
  _cells.resize(static_cast<std::size_t>(_nx) * _ny * _nz);
  _maxHalf = 0.0f;
  _rebuilding = true;
  for (int h = 0; h < static_cast<int>(_boxes.size()); ++h) {
    if (_boxes[h].owner == nullptr) continue;
    _cellOf[h] = -2;
    InsertInGrid(h);
  }
  _rebuilding = false;
}

template <class Visit>
void BoxLattice::ForEachCandidate(const btVector3& lo, const btVector3& hi, Visit&& visit) {
  if (!_valid) Rebuild();
  for (int h : _large) visit(h);
  if (_nx == 0) return;
  const btVector3 grow(_maxHalf, _maxHalf, _maxHalf);
  const btVector3 a = (lo - grow - _origin) / _cell, b = (hi + grow - _origin) / _cell;
  const int x0 = std::max(0, CellCoordinate(a.x(), _nx));
  const int y0 = std::max(0, CellCoordinate(a.y(), _ny));
  const int z0 = std::max(0, CellCoordinate(a.z(), _nz));
  const int x1 = std::min(_nx - 1, CellCoordinate(b.x(), _nx));
  const int y1 = std::min(_ny - 1, CellCoordinate(b.y(), _ny));
  const int z1 = std::min(_nz - 1, CellCoordinate(b.z(), _nz));
  for (int z = z0; z <= z1; ++z) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        for (int h : _cells[CellIndex(x, y, z)]) visit(h);
      }
    }
  }
}

bool BoxLattice::Sweep(const btVector3& from, const btVector3& motion, float radius, Hit& hit) {
  hit.fraction = 1.0f;
  hit.owner = nullptr;
  if (_count == 0 || motion.length2() <= 0.0f) return false;
  const btVector3 to = from + motion;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btVector3 reach(radius, radius, radius);
  float best = 2.0f;
  ForEachCandidate(lo - reach, hi + reach, [&](int h) {
    const Box& b = _boxes[h];
    const float r = radius + b.margin;
    // A sphere touching the box at the start meets it now when moving in; one inside it already is
    // the solver's business, not the sweep's.
    const btVector3 cp = Clamp(from, b.coreMin, b.coreMax);
    const btVector3 off = from - cp;
    const float dist2 = off.length2();
    const float tolerance = 1e-4f * std::max(1.0f, r);
    float t;
    btVector3 normal;
    if (dist2 <= r * r) {
      if (dist2 < (r - tolerance) * (r - tolerance) || dist2 <= 0.0f) return;
      t = 0.0f;
      normal = off / std::sqrt(dist2);
    } else {
      if (!SweepRoundedBox(from, motion, b.coreMin, b.coreMax, r, t)) return;
      const btVector3 q = from + motion * t;
      normal = q - Clamp(q, b.coreMin, b.coreMax);
      const float len = normal.length();
      if (len <= 0.0f) return;
      normal /= len;
    }
    // Leaving or grazing a surface is no hit: a sphere that has just bounced must be free to go.
    if (normal.dot(motion) >= -SIMD_EPSILON) return;
    if (t < best) {
      best = t;
      hit.fraction = t;
      hit.normal = normal;
      hit.owner = b.owner;
    }
  });
  if (hit.owner == nullptr) return false;
  hit.point = from + motion * hit.fraction - hit.normal * radius;
  return true;
}

void BoxLattice::FindNear(const btVector3& centre, float radius, float reach, std::vector<Near>& out) {
  if (_count == 0) return;
  const float extent = radius + reach;
  const btVector3 e(extent, extent, extent);
  ForEachCandidate(centre - e, centre + e, [&](int h) {
    const Box& b = _boxes[h];
    const btVector3 cp = Clamp(centre, b.coreMin, b.coreMax);
    const btVector3 off = centre - cp;
    const float dist2 = off.length2();
    const float r = radius + b.margin;
    const float limit = std::min(reach, b.reach);
    if (dist2 > (r + limit) * (r + limit)) return;
    Near n;
    n.owner = b.owner;
    if (dist2 > 0.0f) {
      const float dist = std::sqrt(dist2);
      n.separation = dist - r;
      if (n.separation > limit) return;
      n.normal = off / dist;
      n.point = ((cp + n.normal * b.margin) + (centre - n.normal * radius)) * 0.5f;
    } else {
      // The centre is inside the core: out through the nearest face.
      int axis = 0;
      float depth = SIMD_INFINITY, sign = 1.0f;
      for (int i = 0; i < 3; ++i) {
        const float below = centre[i] - b.coreMin[i], above = b.coreMax[i] - centre[i];
        if (below < depth) {
          depth = below;
          axis = i;
          sign = -1.0f;
        }
        if (above < depth) {
          depth = above;
          axis = i;
          sign = 1.0f;
        }
      }
      n.normal = btVector3(0, 0, 0);
      n.normal[axis] = sign;
      n.separation = -depth - r;
      btVector3 onBox = centre + n.normal * (depth + b.margin);
      n.point = (onBox + (centre - n.normal * radius)) * 0.5f;
    }
    out.push_back(n);
  });
}

}  // namespace Platform::detail
