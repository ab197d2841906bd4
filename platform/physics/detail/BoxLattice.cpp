#include "platform/physics/detail/BoxLattice.h"

#include <algorithm>
#include <cmath>

namespace Platform::detail {

namespace {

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
    // Room for every box on the free list: removing boxes never allocates.
    if (_free.capacity() < _boxes.size()) _free.reserve(_boxes.size() * 2);
  }
  btVector3 core = half - btVector3(margin, margin, margin);
  core.setMax(btVector3(0, 0, 0));
  _boxes[h] = Box{centre - core, centre + core, margin, reach, owner};
  ++_count;
  _grid.Insert(h, CentreOf(_boxes[h]), MaxHalf(_boxes[h]));
  return h;
}

void BoxLattice::Remove(int handle) {
  if (handle < 0 || handle >= static_cast<int>(_boxes.size()) || _boxes[handle].owner == nullptr) return;
  _grid.Remove(handle);
  _boxes[handle].owner = nullptr;
  _free.push_back(handle);
  --_count;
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
  _grid.ForEachNear(lo - reach, hi + reach, [&](int h) {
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
  _grid.ForEachNear(centre - e, centre + e, [&](int h) {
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
