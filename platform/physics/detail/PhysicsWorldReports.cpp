// The physics world, part two: the pairs touching after a step, and the begin, stay and end reports
// to the contact and trigger hooks of both sides.
#include <algorithm>
#include <span>

#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/HookDispatch.h"
#include "platform/scene/SceneObject.h"

namespace Platform::detail {

void PhysicsWorldImpl::CollectPairs() {
  _raw.clear();
  auto add = [&](ShapeProxy* s0, ShapeProxy* s1, Vector3 point, Vector3 normalTowards0, float separation,
                 bool trigger) {
    if (s0 == nullptr || s1 == nullptr || s0 == s1) return;
    RawPoint raw;
    raw.order = static_cast<std::uint32_t>(_raw.size());
    raw.trigger = trigger;
    raw.point.point = point;
    raw.point.separation = separation;
    if (s0->id < s1->id) {
      raw.a = s0;
      raw.b = s1;
      raw.point.normal = normalTowards0;
    } else {
      raw.a = s1;
      raw.b = s0;
      raw.point.normal = -normalTowards0;
    }
    raw.point.thisShape = raw.a->component;
    raw.point.otherShape = raw.b->component;
    _raw.push_back(raw);
  };

  int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ObjectTag& t0 = TagOf(o0);
    const ObjectTag& t1 = TagOf(o1);
    bool trigger = t0.trigger || t1.trigger;
    if (!trigger && t0.motion != Motion::Dynamic && t1.motion != Motion::Dynamic) continue;
    float limit = trigger ? 0.0f : contactOffset;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > limit) continue;
      add(t0.shape != nullptr ? t0.shape : ResolveShape(o0, p.m_index0),
          t1.shape != nullptr ? t1.shape : ResolveShape(o1, p.m_index1),
          FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), FromBt(p.m_normalWorldOnB),
          p.getDistance(), trigger);
    }
  }
  for (const SweepHit& h : _world->SweepHits()) {
    const ObjectTag& tb = TagOf(h.body);
    ShapeProxy* mine = tb.shape;
    if (mine == nullptr && tb.body != nullptr) {
      for (ShapeProxy* s : tb.body->shapes) {
        if (!s->trigger) {
          mine = s;
          break;
        }
      }
    }
    add(mine, ResolveShape(h.other, h.otherChild), FromBt(h.point), FromBt(h.normal), 0.0f, false);
  }
  // Lattice bodies: what was near them at the start of the step (as Bullet's manifolds are), then
  // what their sweeps reached.
  for (const LatticeContact& c : _latticeContacts) {
    add(c.body, c.box, FromBt(c.point), FromBt(c.normal), c.separation, false);
  }
  std::sort(_raw.begin(), _raw.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.a->id != y.a->id) return x.a->id < y.a->id;
    if (x.b->id != y.b->id) return x.b->id < y.b->id;
    return x.order < y.order;
  });
  _current.clear();
  _points.clear();
  for (const RawPoint& r : _raw) {
    if (_current.empty() || _current.back().a != r.a || _current.back().b != r.b) {
      _current.push_back(
          {r.a, r.b, r.a->id, r.b->id, r.trigger, static_cast<std::uint32_t>(_points.size()), 0});
    }
    _points.push_back(r.point);
    ++_current.back().pointCount;
  }
}

void PhysicsWorldImpl::EndPairsOf(ShapeProxy& shape) {
  if (shape.touching == 0) return;
  auto contactObject = [](ShapeProxy& s) -> SceneObject& {
    return s.body != nullptr ? *s.body->record->object : *s.record->object;
  };
  // The pairs are sorted by their first side, so the shape's pairs as that side lie together; as
  // the second side they are found through an index by second side, made once per step on the
  // first need. A busy frame takes many shapes out of play: none of them walks the whole list.
  std::vector<std::uint32_t>& found = _endingPairs;
  found.clear();
  // Both indexes hold at most every pair: sized to the pair list's own high water, a shape touching
  // more balls than any before takes no allocation in the frame it leaves play.
  if (found.capacity() < _pairs.capacity()) found.reserve(_pairs.capacity());
  if (_pairsBySecond.capacity() < _pairs.capacity()) _pairsBySecond.reserve(_pairs.capacity());
  auto first = std::lower_bound(_pairs.begin(), _pairs.end(), shape.id,
                                [](const TouchingPair& p, std::int64_t id) { return p.idA < id; });
  for (auto it = first; it != _pairs.end() && it->idA == shape.id; ++it)
    found.push_back(static_cast<std::uint32_t>(it - _pairs.begin()));
  if (!_pairsBySecondReady) {
    _pairsBySecond.resize(_pairs.size());
    for (std::uint32_t i = 0; i < _pairsBySecond.size(); ++i) _pairsBySecond[i] = i;
    std::sort(_pairsBySecond.begin(), _pairsBySecond.end(), [this](std::uint32_t x, std::uint32_t y) {
      return _pairs[x].idB != _pairs[y].idB ? _pairs[x].idB < _pairs[y].idB : x < y;
    });
    _pairsBySecondReady = true;
  }
  auto second = std::lower_bound(_pairsBySecond.begin(), _pairsBySecond.end(), shape.id,
                                 [this](std::uint32_t i, std::int64_t id) { return _pairs[i].idB < id; });
  for (auto it = second; it != _pairsBySecond.end() && _pairs[*it].idB == shape.id; ++it)
    found.push_back(*it);
  // Ends are owed in the order of the list.
  std::sort(found.begin(), found.end());
  for (std::uint32_t index : found) {
    TouchingPair& p = _pairs[index];
    if (p.ended) continue;
    ShapeProxy& other = p.a == &shape ? *p.b : *p.a;
    --other.touching;
    // A shape leaving with its object (deactivated, destroyed) is owed no end: it could only reach the
    // object's next life, such as a pooled clone taken again before the next step.
    const bool ownSideLeft = !shape.component->GetSceneObject().IsActiveInHierarchy();
    for (int side = 0; side < (ownSideLeft ? 1 : 2); ++side) {
      ShapeProxy& self = side == 0 ? other : shape;
      ShapeProxy& them = side == 0 ? shape : other;
      _pendingEnds.push_back({Ref<CollisionShape>(self.component), Ref<CollisionShape>(them.component),
                              Ref<PhysicsBody>(them.body != nullptr ? them.body->component : nullptr),
                              Ref<SceneObject>(&contactObject(them)), p.trigger});
    }
    // Left in place, marked, until the next step's pairs replace the list: taking it out would move
    // every pair behind it.
    p.ended = true;
    ++_endedPairs;
  }
  shape.touching = 0;
}

namespace {

enum ReportKind { kBegin, kStay, kEnd };

Side SideOf(const ShapeProxy& s) {
  Side side;
  side.shape = s.component;
  side.body = s.body != nullptr ? s.body->component : nullptr;
  side.ownObject = &s.component->GetSceneObject();
  side.contactObject = s.body != nullptr ? s.body->record->object : side.ownObject;
  side.velocity = s.body != nullptr && s.body->tag.motion != Motion::Static ? FromBt(s.body->velocityBefore)
                                                                            : Vector3::Zero();
  return side;
}

void Send(SceneObject& target, int kind, bool trigger, const Collision& collision) {
  if (trigger) {
    CollisionShape& other = collision.GetShape();
    if (kind == kBegin) HookDispatch::TriggerEnter(target, other);
    if (kind == kStay) HookDispatch::TriggerStay(target, other);
    if (kind == kEnd) HookDispatch::TriggerExit(target, other);
  } else {
    if (kind == kBegin) HookDispatch::ContactBegin(target, collision);
    if (kind == kStay) HookDispatch::ContactStay(target, collision);
    if (kind == kEnd) HookDispatch::ContactEnd(target, collision);
  }
}

void SendToSide(const Side& self, int kind, bool trigger, const Collision& collision) {
  Send(*self.contactObject, kind, trigger, collision);
  if (self.ownObject != self.contactObject) Send(*self.ownObject, kind, trigger, collision);
}

}  // namespace

void PhysicsWorldImpl::DeliverPendingEnds() {
  if (_pendingEnds.empty()) return;
  // The two lists trade places, so neither gives up its capacity; a delivery within a delivery (a
  // hook destroying a shape) takes a list of its own.
  std::vector<PendingEnd> nested;
  std::vector<PendingEnd>& ends = _deliveringDepth++ == 0 ? _deliveringEnds : nested;
  ends.clear();
  ends.swap(_pendingEnds);
  for (const PendingEnd& e : ends) {
    CollisionShape* self = e.thisShape.Get();
    CollisionShape* other = e.otherShape.Get();
    SceneObject* otherObject = e.otherObject.Get();
    if (self == nullptr || other == nullptr || otherObject == nullptr) continue;
    Collision collision(*otherObject, *other, e.otherBody.Get(), *self, {}, Vector3::Zero());
    SceneObject& own = self->GetSceneObject();
    SceneObject& contact = self->GetContactObject();
    Send(contact, kEnd, e.trigger, collision);
    if (&own != &contact) Send(own, kEnd, e.trigger, collision);
  }
  ends.clear();
  --_deliveringDepth;
}

void PhysicsWorldImpl::Report() {
  // Diff the pairs of this step against the last, both sorted by identity.
  std::vector<ReportEvent>& events = _events;
  events.clear();
  std::size_t i = 0, j = 0;
  auto less = [](const TouchingPair& x, const TouchingPair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
  };
  while (i < _pairs.size() || j < _current.size()) {
    if (i < _pairs.size() && _pairs[i].ended) {
      ++i;  // ended when its shape left; a pair it forms again begins anew
      continue;
    }
    if (j == _current.size() || (i < _pairs.size() && less(_pairs[i], _current[j]))) {
      TouchingPair& p = _pairs[i++];
      --p.a->touching;
      --p.b->touching;
      events.push_back({kEnd, p.trigger, SideOf(*p.a), SideOf(*p.b), 0, 0});
    } else if (i == _pairs.size() || less(_current[j], _pairs[i])) {
      TouchingPair& p = _current[j++];
      ++p.a->touching;
      ++p.b->touching;
      events.push_back({kBegin, p.trigger, SideOf(*p.a), SideOf(*p.b), p.firstPoint, p.pointCount});
    } else {
      TouchingPair& p = _current[j++];
      bool wasTrigger = _pairs[i++].trigger;
      events.push_back(
          {kStay, p.trigger || wasTrigger, SideOf(*p.a), SideOf(*p.b), p.firstPoint, p.pointCount});
    }
  }
  _pairs.swap(_current);
  _current.clear();
  _endedPairs = 0;
  _pairsBySecondReady = false;

  _reporting = true;
  DeliverPendingEnds();
  for (const ReportEvent& e : events) {
    // Side a sees the points as collected (normals towards a); side b sees them turned round.
    std::span<const ContactPoint> mine(_points.data() + e.firstPoint, e.pointCount);
    if (e.trigger) {
      Collision ca(*e.b.contactObject, *e.b.shape, e.b.body, *e.a.shape, {}, e.a.velocity - e.b.velocity);
      SendToSide(e.a, e.kind, true, ca);
      Collision cb(*e.a.contactObject, *e.a.shape, e.a.body, *e.b.shape, {}, e.b.velocity - e.a.velocity);
      SendToSide(e.b, e.kind, true, cb);
      continue;
    }
    Collision ca(*e.b.contactObject, *e.b.shape, e.b.body, *e.a.shape, mine, e.a.velocity - e.b.velocity);
    SendToSide(e.a, e.kind, false, ca);
    _scratch.assign(mine.begin(), mine.end());
    for (ContactPoint& p : _scratch) {
      p.normal = -p.normal;
      std::swap(p.thisShape, p.otherShape);
    }
    Collision cb(*e.a.contactObject, *e.a.shape, e.a.body, *e.b.shape, _scratch, e.b.velocity - e.a.velocity);
    SendToSide(e.b, e.kind, false, cb);
  }
  _reporting = false;
}

}  // namespace Platform::detail
