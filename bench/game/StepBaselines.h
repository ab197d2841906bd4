#pragma once
// Two baselines for the game's ball step, on the bodies a game world holds (GameBench.h's World): the
// static boxes (blocks and walls) and the balls, which pass through one another and bounce off the
// boxes without loss. Both move every ball through each fixed step of a 1/60 s frame, reflecting it at
// the first box it reaches, up to the game's four bounces a step, as the game's own step does.
//
//   BulletQueryStepper  Bullet as a query engine: the boxes alone in a collision world (dynamic AABB
//                       tree, the game's box margin), one convex sweep of each ball's sphere a bounce
//   GridStepper         a hand-written 2D uniform grid of the boxes, one cell a block, and a swept
//                       circle against the boxes of the cells the motion covers: about the least
//                       work the step can be

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/GameBench.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/scene/Time.h"

namespace ZvBench::GameBench {

inline constexpr int BouncesPerStep = 4;
// The game's box margin (the physics world's box shapes).
inline constexpr float BoxMargin = 0.002f;

// The fixed steps of one 1/60 s frame, as the engine runs them: `stepOne(ball, seconds)` moves one
// ball through one step.
class FixedSteps {
 public:
  template <class Balls, class StepOne>
  void Frame(Balls& balls, StepOne&& stepOne) {
    const float frame = 1.0f / 60.0f, step = Platform::Time::FixedStep();
    _accumulator += frame;
    while (_accumulator >= step) {
      for (auto& ball : balls) stepOne(ball, step);
      _accumulator -= step;
    }
  }

 private:
  double _accumulator = 0.0;
};

inline void ReflectOff(btVector3& velocity, const btVector3& normal) {
  const btScalar vn = velocity.dot(normal);
  if (vn < 0.0f) velocity -= 2.0f * vn * normal;
}

class BulletQueryStepper {
 public:
  explicit BulletQueryStepper(const World& w) : _spheres(w.spheres) {
    for (const Box& b : w.boxes) {
      auto shape = std::make_unique<btBoxShape>(b.half);
      shape->setMargin(BoxMargin);
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape.get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
      _world.addCollisionObject(o.get());
      _shapes.push_back(std::move(shape));
      _objects.push_back(std::move(o));
    }
    if (!_spheres.empty()) _ball = std::make_unique<btSphereShape>(_spheres.front().radius);
  }
  ~BulletQueryStepper() {
    for (auto& o : _objects) _world.removeCollisionObject(o.get());
  }
  BulletQueryStepper(const BulletQueryStepper&) = delete;
  BulletQueryStepper& operator=(const BulletQueryStepper&) = delete;

  void Frame() {
    _steps.Frame(_spheres, [this](Sphere& s, float seconds) { Step(s, seconds); });
  }

 private:
  void Step(Sphere& s, float seconds) {
    float remaining = seconds;
    for (int bounce = 0; bounce <= BouncesPerStep && remaining > 0.0f; ++bounce) {
      const btVector3 to = s.centre + s.velocity * remaining;
      btCollisionWorld::ClosestConvexResultCallback hit(s.centre, to);
      _world.convexSweepTest(_ball.get(), btTransform(btQuaternion::getIdentity(), s.centre),
                             btTransform(btQuaternion::getIdentity(), to), hit);
      if (!hit.hasHit()) {
        s.centre = to;
        return;
      }
      if (bounce == BouncesPerStep) return;
      s.centre.setInterpolate3(s.centre, to, hit.m_closestHitFraction);
      ReflectOff(s.velocity, hit.m_hitNormalWorld);
      remaining *= 1.0f - hit.m_closestHitFraction;
    }
  }

  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher{&_configuration};
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
  std::vector<std::unique_ptr<btBoxShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
  std::unique_ptr<btSphereShape> _ball;
  std::vector<Sphere> _spheres;
  FixedSteps _steps;
};

class GridStepper {
 public:
  explicit GridStepper(const World& w, float cell = BlockSize) : _cell(cell) {
    for (const Sphere& s : w.spheres)
      _balls.push_back({s.centre.x(), s.centre.y(), s.velocity.x(), s.velocity.y(), s.radius});
    if (w.boxes.empty()) return;
    _minX = _minY = 1e30f;
    float maxX = -1e30f, maxY = -1e30f;
    for (const Box& b : w.boxes) {
      _boxes.push_back({b.centre.x() - b.half.x(), b.centre.y() - b.half.y(), b.centre.x() + b.half.x(),
                        b.centre.y() + b.half.y()});
      _minX = std::min(_minX, _boxes.back().x0);
      _minY = std::min(_minY, _boxes.back().y0);
      maxX = std::max(maxX, _boxes.back().x1);
      maxY = std::max(maxY, _boxes.back().y1);
    }
    _columns = static_cast<int>((maxX - _minX) / _cell) + 1;
    _rows = static_cast<int>((maxY - _minY) / _cell) + 1;
    // Cells as one index list (counted, then filled): a box sits in every cell it overlaps.
    _start.assign(static_cast<std::size_t>(_columns * _rows) + 1, 0);
    ForEachCellOf([this](int c, int) { ++_start[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t i = 1; i < _start.size(); ++i) _start[i] += _start[i - 1];
    _items.resize(static_cast<std::size_t>(_start.back()));
    std::vector<int> fill(_start.begin(), _start.end() - 1);
    ForEachCellOf(
        [&](int c, int box) { _items[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = box; });
  }

  void Frame() {
    _steps.Frame(_balls, [this](Ball& b, float seconds) { Step(b, seconds); });
  }

 private:
  struct Ball {
    float x, y, vx, vy, r;
  };
  struct Rect {
    float x0, y0, x1, y1;
  };

  template <class Visit>
  void ForEachCellOf(Visit&& visit) {
    for (int i = 0; i < static_cast<int>(_boxes.size()); ++i) {
      const Rect& b = _boxes[static_cast<std::size_t>(i)];
      const int c0 = Column(b.x0), c1 = Column(b.x1), r0 = Row(b.y0), r1 = Row(b.y1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) visit(r * _columns + c, i);
    }
  }
  int Column(float x) const { return std::clamp(static_cast<int>((x - _minX) / _cell), 0, _columns - 1); }
  int Row(float y) const { return std::clamp(static_cast<int>((y - _minY) / _cell), 0, _rows - 1); }

  // Earliest t in [0, 1] at which the circle moving by (dx, dy) touches the rect grown by its radius
  // (corners square: the limit, not a nicer answer), entering it; the axis of entry in `axis`.
  static bool Sweep(const Ball& b, float dx, float dy, const Rect& box, float& t, int& axis) {
    const float x0 = box.x0 - b.r, x1 = box.x1 + b.r, y0 = box.y0 - b.r, y1 = box.y1 + b.r;
    if (b.x > x0 && b.x < x1 && b.y > y0 && b.y < y1) return false;  // inside: leaving
    float enter = 0.0f, leave = 1.0f;
    int enterAxis = -1;
    const float p[2] = {b.x, b.y}, d[2] = {dx, dy}, lo[2] = {x0, y0}, hi[2] = {x1, y1};
    for (int a = 0; a < 2; ++a) {
      if (std::fabs(d[a]) < 1e-12f) {
        if (p[a] <= lo[a] || p[a] >= hi[a]) return false;
        continue;
      }
      float t0 = (lo[a] - p[a]) / d[a], t1 = (hi[a] - p[a]) / d[a];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        enterAxis = a;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;
    t = enter;
    axis = enterAxis;
    return true;
  }

  void Step(Ball& b, float seconds) {
    float remaining = seconds;
    for (int bounce = 0; bounce <= BouncesPerStep && remaining > 0.0f; ++bounce) {
      const float dx = b.vx * remaining, dy = b.vy * remaining;
      const int c0 = Column(std::min(b.x, b.x + dx) - b.r), c1 = Column(std::max(b.x, b.x + dx) + b.r);
      const int r0 = Row(std::min(b.y, b.y + dy) - b.r), r1 = Row(std::max(b.y, b.y + dy) + b.r);
      float best = 2.0f;
      int bestAxis = -1;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
          const int cell = r * _columns + c;
          for (int k = _start[static_cast<std::size_t>(cell)]; k < _start[static_cast<std::size_t>(cell) + 1];
               ++k) {
            float t;
            int axis;
            if (Sweep(b, dx, dy, _boxes[static_cast<std::size_t>(_items[static_cast<std::size_t>(k)])], t,
                      axis) &&
                t < best) {
              best = t;
              bestAxis = axis;
            }
          }
        }
      }
      if (bestAxis < 0) {
        b.x += dx;
        b.y += dy;
        return;
      }
      if (bounce == BouncesPerStep) return;
      b.x += dx * best;
      b.y += dy * best;
      (bestAxis == 0 ? b.vx : b.vy) *= -1.0f;
      remaining *= 1.0f - best;
    }
  }

  float _cell;
  float _minX = 0.0f, _minY = 0.0f;
  int _columns = 0, _rows = 0;
  std::vector<Rect> _boxes;
  std::vector<int> _start, _items;
  std::vector<Ball> _balls;
  FixedSteps _steps;
};

}  // namespace ZvBench::GameBench
