// The character mover's move: sweeps of its capsule through the Bullet world, sliding along what
// it meets and stepping up low ledges.
#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Platform::detail {

namespace {

// Sees the solid shapes the mover collides with (by the layer matrix), never itself.
struct MoverFilter {
  const btCollisionObject* self;
  int group;
  int mask;
  bool Accepts(const btBroadphaseProxy* p) const {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self || TagOf(o).trigger || !o->hasContactResponse()) return false;
    return (p->m_collisionFilterGroup & mask) != 0 && (group & p->m_collisionFilterMask) != 0;
  }
};

class MoverSweep final : public btCollisionWorld::ConvexResultCallback {
 public:
  MoverSweep(MoverFilter filter, btVector3 motion) : _filter(filter), _motion(motion) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return _filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along or leaving a surface is free.
    if (n.dot(_motion) >= -1e-6f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      object = r.m_hitCollisionObject;
      child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
      normal = n.normalized();
      point = r.m_hitPointLocal;
    }
    return m_closestHitFraction;
  }
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

 private:
  MoverFilter _filter;
  btVector3 _motion;
};

// The deepest overlap of the capsule with anything solid, to push it out.
class MoverOverlap final : public btCollisionWorld::ContactResultCallback {
 public:
  MoverOverlap(MoverFilter filter, const btCollisionObject& probe) : _filter(filter), _probe(&probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return _filter.Accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < depth) {
      depth = cp.getDistance();
      // The normal points from the second object towards the first.
      push = w0->getCollisionObject() == _probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  btScalar depth = -1e-4f;
  btVector3 push{0, 0, 0};

 private:
  MoverFilter _filter;
  const btCollisionObject* _probe;
};

enum class Phase { Up, Side, Down };

}  // namespace

std::uint32_t PhysicsWorldImpl::MoveCharacter(CharacterMover& mover, Vector3 displacement) {
  Transform& t = mover.GetSceneObject().GetTransform();
  const Vector3 start = t.GetPosition();
  const float frameTime = Time::FrameTime();
  ShapeProxy* s = mover._proxy;
  if (!mover._detectCollisions || s == nullptr) {
    t.SetPosition(start + displacement);
    mover._flags = CharacterMover::None;
    mover._velocity = frameTime > 0.0f ? displacement / frameTime : Vector3::Zero();
    return CharacterMover::None;
  }
  if (displacement.Length() < mover._minMoveDistance) {
    mover._velocity = Vector3::Zero();
    return mover._flags;
  }
  Sync();
  const btConvexShape& capsule = *static_cast<const btConvexShape*>(s->geometry);
  const Vector3 offset = Vector3::Scale(t.GetLossyScale(), mover.GetCenter());
  const float radius = s->key.a;
  const float halfSegment = std::max(s->key.b * 0.5f - radius, 0.0f);
  const float skin = mover._skinWidth;
  const float cosLimit = std::cos(mover._slopeLimit * Mathf::Deg2Rad);
  MoverFilter filter{s->inWorld ? s->object : nullptr, GroupOf(s->layer),
                     static_cast<int>(Layers::CollisionMask(s->layer))};
  const Vector3 moveDirection = displacement.Normalized();
  const float moveLength = displacement.Length();

  Vector3 pos = start + offset;
  // Edges up to this height count as ground to land on (the top of a step just climbed).
  const float stepTop = pos.y - halfSegment - radius + mover._stepOffset + 1e-3f;
  std::uint32_t flags = CharacterMover::None;
  std::vector<MoverHit> hits;

  // Something may have moved into the capsule since the last move: step out of it first.
  {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&capsule));
    for (int i = 0; i < 4; ++i) {
      probe.setWorldTransform(MakeTransform(pos, Quaternion::Identity()));
      MoverOverlap overlap(filter, probe);
      _world->contactTest(&probe, overlap);
      if (overlap.push.isZero()) break;
      pos += FromBt(overlap.push) * (-overlap.depth + skin * 0.5f);
    }
  }

  bool landed = false;
  auto slide = [&](Vector3 delta, Phase phase) {
    Vector3 remaining = delta;
    for (int i = 0; i < 5 && remaining.SqrLength() > 1e-12f; ++i) {
      float length = remaining.Length();
      Vector3 dir = remaining / length;
      MoverSweep sweep(filter, ToBt(remaining));
      btTransform from = MakeTransform(pos, Quaternion::Identity());
      btTransform to = MakeTransform(pos + remaining, Quaternion::Identity());
      _world->convexSweepTest(&capsule, from, to, sweep, 0.0f);
      if (sweep.object == nullptr) {
        pos += remaining;
        return;
      }
      float travel = std::max(length * sweep.m_closestHitFraction - skin, 0.0f);
      pos += dir * travel;
      Vector3 n = FromBt(sweep.normal);
      Vector3 point = FromBt(sweep.point);
      // Which part of the capsule touched: the lower cap, the upper cap or the side.
      if (point.y <= pos.y - halfSegment + 1e-3f && n.y > 0.0f) {
        flags |= CharacterMover::Below;
      } else if (point.y >= pos.y + halfSegment - 1e-3f && n.y < 0.0f) {
        flags |= CharacterMover::Above;
      } else {
        flags |= CharacterMover::Sides;
      }
      ShapeProxy* hitShape = ResolveShape(sweep.object, sweep.child);
      if (hitShape != nullptr) {
        MoverHit hit;
        hit.mover = &mover;
        hit.shape = hitShape->component;
        hit.object = &hitShape->component->GetContactObject();
        hit.point = point;
        hit.normal = n;
        hit.moveDirection = moveDirection;
        hit.moveLength = moveLength;
        hits.push_back(hit);
      }
      remaining -= dir * travel;
      bool walkable = n.y >= cosLimit;
      // Landing: on walkable ground, or on the edge of a step no higher than the step offset.
      if (phase == Phase::Down && (walkable || (n.y > 0.0f && point.y <= stepTop))) {
        landed = true;
        return;
      }
      if (phase == Phase::Up && n.y < 0.0f) return;  // a ceiling ends the step up
      remaining -= n * Vector3::Dot(remaining, n);
      if (phase == Phase::Side && !walkable && remaining.y > 0.0f)
        remaining.y = 0.0f;  // walls are not climbed
      if (Vector3::Dot(remaining, delta) <= 0.0f) return;
    }
  };

  Vector3 horizontal{displacement.x, 0.0f, displacement.z};
  auto run = [&](float stepUp) {
    float up = std::max(displacement.y, 0.0f) + stepUp;
    if (up > 0.0f) slide({0.0f, up, 0.0f}, Phase::Up);
    if (horizontal.SqrLength() > 0.0f) slide(horizontal, Phase::Side);
    float down = stepUp + std::max(-displacement.y, 0.0f);
    if (down > 0.0f) slide({0.0f, -down, 0.0f}, Phase::Down);
  };
  bool wasGrounded = (mover._flags & CharacterMover::Below) != 0;
  if (wasGrounded && horizontal.SqrLength() > 0.0f && mover._stepOffset > 0.0f) {
    // Try the move lifted by the step offset; if it lands nowhere (a ledge too high, or a drop)
    // take it again at the ground's height.
    const Vector3 before = pos;
    run(mover._stepOffset);
    if (!landed) {
      pos = before;
      flags = CharacterMover::None;
      hits.clear();
      run(0.0f);
    }
  } else {
    run(0.0f);
  }

  Vector3 end = pos - offset;
  t.SetPosition(end);
  mover._flags = static_cast<CharacterMover::CollisionFlags>(flags);
  mover._velocity = frameTime > 0.0f ? (end - start) / frameTime : Vector3::Zero();
  for (const MoverHit& hit : hits) mover.OnHit.Invoke(hit);
  return flags;
}

}  // namespace Platform::detail
