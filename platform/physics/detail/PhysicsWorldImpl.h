#pragma once
// Internal: the physics world's state over Bullet: proxies for shapes and bodies, the pending work
// that enters the world at the next step or query, contact tracking and the queries. Its code is
// split by concern: PhysicsWorldRecords.cpp (construction, shapes and bodies joining and leaving),
// PhysicsWorldSync.cpp (building Bullet's objects, the step), GeometryCache.cpp, PhysicsWorldReports.cpp
// (contact and trigger reports), PhysicsWorldQueries.cpp (rays, sweeps, overlaps),
// PhysicsWorldLattice.cpp (bodies stepped outside Bullet against the static boxes). Static objects
// sit in the broadphase's grid rather than its trees (Broadphase.h), so a picture's blocks join and
// leave cheaply.
//
// Lattice bodies: a dynamic body made of one sphere whose layer meets nothing in the world but
// static axis-aligned solid boxes (its layer does not meet itself, and no other body, trigger, mover
// or other static shape is on a layer it meets) has nothing for Bullet's broadphase or solver to do
// but find those boxes. Such a body is kept out of Bullet and swept against the boxes here (the
// BoxLattice), with the same bounce, contact points, sleep and queries it had in Bullet. The choice
// is made again whenever the layers in use or the layer matrix change.

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/BoxLattice.h"
#include "platform/physics/detail/Broadphase.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/DynamicsWorld.h"
#include "platform/scene/Transform.h"

namespace Platform {
class CollisionShape;
class PhysicsBody;
class CharacterMover;
class SceneObject;
}  // namespace Platform

namespace Platform::detail {

struct BodyProxy;
struct ShapeProxy;
struct ObjectRecord;
class PhysicsWorldImpl;

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// What every Bullet collision object's user pointer points at.
struct ObjectTag {
  Motion motion = Motion::Static;
  bool trigger = false;
  bool mover = false;
  std::uint32_t queryLayers = 0;  // layers of the shapes inside, for queries
  BodyProxy* body = nullptr;      // the body it belongs to (its rigid body or a trigger following it)
  ShapeProxy* shape = nullptr;    // the one shape it stands for; nullptr for a compound body
};

inline const ObjectTag& TagOf(const btCollisionObject* o) {
  return *static_cast<const ObjectTag*>(o->getUserPointer());
}

// Which pairs of world objects may meet at all (after the layer matrix).
inline bool PairAllowed(const ObjectTag& a, const ObjectTag& b) {
  if (a.body != nullptr && a.body == b.body) return false;
  if (a.trigger || b.trigger) return a.motion != Motion::Static || b.motion != Motion::Static;
  return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

// Static objects (shapes, static bodies and their triggers) meet only what moves: PairAllowed turns
// down every pair of two of them, so the broadphase never searches for such pairs.
inline bool PairsOnlyWithMoving(const ObjectTag& t) {
  return t.motion == Motion::Static;
}

// Geometry, shared between shapes of equal kind and size.
struct GeometryKey {
  int kind = 0;  // 0 box, 1 sphere, 2..4 capsule along x, y, z
  float a = 0, b = 0, c = 0;
  bool operator==(const GeometryKey&) const = default;
};
struct GeometryKeyHash {
  std::size_t operator()(const GeometryKey& k) const;
};

class GeometryCache {
 public:
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    GeometryKey key;
    int users = 0;
  };
  ~GeometryCache();
  /// The shared geometry of this key, one more user counted; entries keep their address.
  Entry* Acquire(const GeometryKey& key);
  /// One user less; the geometry goes with its last user.
  void Release(Entry* entry);

 private:
  std::unordered_map<GeometryKey, Entry, GeometryKeyHash> _entries;
  Entry* _last = nullptr;  // shapes are mostly made in runs of one size
};

struct ShapeProxy {
  CollisionShape* component = nullptr;
  ObjectRecord* record = nullptr;
  std::int64_t id = 0;
  BodyProxy* body = nullptr;  // the body it moves with, or nullptr
  btCollisionShape* geometry = nullptr;
  GeometryCache::Entry* geometryEntry = nullptr;
  GeometryKey key;
  btCollisionObject* object = nullptr;  // its own world object (static collider, trigger, mover)
  bool inWorld = false;                 // object is in the Bullet world
  bool queued = false;                  // waits in the build queue
  int childIndex = -1;                  // in the body's compound shape
  btTransform relative = btTransform::getIdentity();  // pose relative to the body
  ObjectTag tag;
  int touching = 0;  // tracked pairs it is part of
  bool isMover = false;
  bool trigger = false;
  int layer = 0;
  int latticeHandle = -1;      // its box in the lattice, while it is one
  int countedLayer = -1;       // the layer its world object is counted on (see LayerUse)
  bool countedMoving = false;  // its world object moves (a mover, or a trigger following a body)
};

struct BodyProxy {
  PhysicsBody* component = nullptr;
  ObjectRecord* record = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ShapeProxy*> shapes;  // attached shapes, solid and trigger, in attach order
  ObjectTag tag;
  bool inWorld = false;
  bool queued = false;
  bool hasTarget = false;
  btTransform target;
  btVector3 velocityBefore{0, 0, 0};
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  Vector3 scale{1, 1, 1};
  int layer = 0;
  bool onLattice = false;  // stepped against the lattice, not in Bullet
  int countedLayer = -1;
};

// A contact of a lattice body with a box in one step: near it at the start, or reached by the sweep.
struct LatticeContact {
  ShapeProxy* body;
  ShapeProxy* box;
  btVector3 point;
  btVector3 normal;  // from the box towards the body
  float separation;
};

// One per scene object with physics components; watches its transform and layer.
struct ObjectRecord final : TransformWatch {
  PhysicsWorldImpl* world = nullptr;
  SceneObject* object = nullptr;
  std::vector<ShapeProxy*> shapes;
  BodyProxy* body = nullptr;
  bool dirty = false;
  bool layerDirty = false;
  void OnTransformChanged(Transform& transform) override;
  void OnLayerChanged(SceneObject& object) override;
};

// A pair of shapes touching in a step, lower identity first.
struct TouchingPair {
  ShapeProxy* a;
  ShapeProxy* b;
  std::int64_t idA;
  std::int64_t idB;
  bool trigger;
  std::uint32_t firstPoint;
  std::uint32_t pointCount;
  bool ended = false;  // its shape left the world after the step that found it
};

// A report held for later: the end of a pair whose other side left the world.
struct PendingEnd {
  Ref<CollisionShape> thisShape;
  Ref<CollisionShape> otherShape;
  Ref<PhysicsBody> otherBody;
  Ref<SceneObject> otherObject;
  bool trigger;
};

// One report of a step, both sides resolved before any hook runs (hooks may remove shapes).
struct Side {
  CollisionShape* shape;
  PhysicsBody* body;
  SceneObject* contactObject;
  SceneObject* ownObject;
  Vector3 velocity;
};

struct ReportEvent {
  int kind;
  bool trigger;
  Side a;
  Side b;
  std::uint32_t firstPoint;
  std::uint32_t pointCount;
};

class PhysicsWorldImpl {
 public:
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  // Components.
  void AddShape(CollisionShape& shape);
  void RemoveShape(CollisionShape& shape);
  void ShapeChanged(CollisionShape& shape);
  void ShapeDestroyed(CollisionShape& shape);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  void BodyChanged(PhysicsBody& body, std::uint32_t what);

  // The step and its parts.
  void Step(float seconds);
  void Sync();
  void SetGravity(Vector3 g);
  Vector3 Gravity() const { return _gravity; }
  float contactOffset = 0.01f;

  // Queries (after Sync).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
               QueryTriggers triggers, RaycastHit* hit);
  std::size_t RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                         QueryTriggers triggers, std::vector<RaycastHit>& out);
  bool ConvexCast(const btConvexShape& shape, Vector3 origin, Quaternion rotation, Vector3 direction,
                  float maxDistance, std::uint32_t mask, QueryTriggers triggers, RaycastHit* hit,
                  const btCollisionObject* ignore);
  std::size_t Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation, std::uint32_t mask,
                      QueryTriggers triggers, std::vector<CollisionShape*>* out, bool firstOnly);

  // The character mover's move (in CharacterMover.cpp).
  std::uint32_t MoveCharacter(CharacterMover& mover, Vector3 displacement);

  btDiscreteDynamicsWorld& World() { return *_world; }
  /// Collision objects: Bullet's and the lattice bodies.
  std::size_t ObjectCount() const;
  std::size_t LatticeBodyCount() const { return _latticeBodies.size(); }
  std::size_t TouchingPairCount() const { return _pairs.size() - _endedPairs; }
  ShapeProxy* ResolveShape(const btCollisionObject* object, int childIndex) const;
  void MarkDirty(ObjectRecord& record);
  void MarkLayerDirty(ObjectRecord& record);

 private:
  ObjectRecord& RecordFor(SceneObject& object);
  void ReleaseRecordIfUnused(ObjectRecord& record);
  BodyProxy* FindBodyFor(SceneObject& object) const;
  void Attach(ShapeProxy& shape, BodyProxy* body);
  void Detach(ShapeProxy& shape);
  void QueueShape(ShapeProxy& shape);
  void QueueBody(BodyProxy& body);
  void RemoveOwnObject(ShapeProxy& shape);
  btCollisionObject& OwnObject(ShapeProxy& shape);
  void RemoveBodyFromWorld(BodyProxy& body);
  void BuildShape(ShapeProxy& shape);
  void BuildBody(BodyProxy& body);
  void PlaceOwnObject(ShapeProxy& shape, bool updateAabb);
  void PlaceFollowers(BodyProxy& body);
  void ApplyBodyProperties(BodyProxy& body);
  void RefreshGeometry(ShapeProxy& shape, bool& changed);
  void UpdateRecord(ObjectRecord& record);
  void RefreshAllFilters();
  void EndPairsOf(ShapeProxy& shape);
  void WriteBack();
  void CollectPairs();
  void Report();
  void Deliver(const TouchingPair& pair, int kind);
  void DeliverPendingEnds();
  int GroupOf(int layer) const;
  int MaskOf(int layer, bool detect) const;

  // Lattice bodies (PhysicsWorldLattice.cpp).
  void CountLayer(int& counted, int layer);
  void UncountLayer(int& counted);
  std::uint32_t LayersInUse() const { return _layersInUse; }
  bool IsLatticeBox(const ShapeProxy& shape, const btTransform& pose) const;
  void TrackOwnObject(ShapeProxy& shape);
  void UntrackOwnObject(ShapeProxy& shape);
  bool LatticeEligible(const BodyProxy& body) const;
  void PlaceBody(BodyProxy& body, bool onLattice);
  void ReviewLatticeBodies();
  bool BulletHasWork() const;
  void StepLatticeBodies(float seconds);
  void SweepLatticeBody(BodyProxy& body, float seconds);
  void LatticeRaycast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                      std::uint32_t mask, bool triggers);
  void LatticeConvexCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         btCollisionWorld::ConvexResultCallback& cb, std::uint32_t mask, bool triggers,
                         const btCollisionObject* ignore);
  void LatticeOverlap(btCollisionObject& probe, btCollisionWorld::ContactResultCallback& cb,
                      std::uint32_t mask, bool triggers);

  friend struct ObjectRecord;

  // Bullet, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<Broadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<DynamicsWorld> _world;
  btEmptyShape _emptyShape;

  GeometryCache _geometry;
  // Collision objects of their own, packed: Bullet walks every object each step.
  std::deque<btCollisionObject> _objectPool;
  std::vector<btCollisionObject*> _freeObjects;
  std::deque<ShapeProxy> _shapePool;
  std::vector<ShapeProxy*> _freeShapes;
  std::deque<BodyProxy> _bodyPool;
  std::vector<BodyProxy*> _freeBodies;
  std::deque<ObjectRecord> _recordPool;
  std::vector<ObjectRecord*> _freeRecords;

  std::vector<ShapeProxy*> _shapeQueue;
  std::vector<BodyProxy*> _bodyQueue;
  std::vector<ObjectRecord*> _dirty;
  std::vector<BodyProxy*> _movingBodies;  // dynamic and kinematic bodies in the world

  // Lattice bodies and what they meet.
  BoxLattice _lattice;
  std::vector<BodyProxy*> _latticeBodies;
  // Per layer: world objects on it other than lattice boxes (bodies of every kind, triggers, movers,
  // other static shapes); a lattice body's layer may meet none of them.
  int _layerUse[32] = {};
  std::uint32_t _layersInUse = 0;
  std::uint32_t _latticeLayers = 0;  // layers of lattice bodies, for queries
  bool _reviewLattice = false;       // layer use, the matrix or a body changed since the last review
  int _movingOwnObjects = 0;         // movers and triggers following moving bodies, in Bullet
  std::vector<LatticeContact> _latticeContacts;
  std::vector<BoxLattice::Near> _near;
  std::uint64_t _matrixVersion = 0;
  bool _writingBack = false;
  bool _reporting = false;
  Vector3 _gravity{0.0f, -9.81f, 0.0f};

  // Contact tracking.
  std::vector<TouchingPair> _pairs;           // touching after the last step, sorted
  std::size_t _endedPairs = 0;                // of _pairs, ended since (left in place until the next step)
  std::vector<std::uint32_t> _pairsBySecond;  // _pairs' places by second side, made on first need
  bool _pairsBySecondReady = false;
  std::vector<std::uint32_t> _endingPairs;  // EndPairsOf's finds
  std::vector<TouchingPair> _current;       // being collected
  std::vector<ContactPoint> _points;        // points of _current, in pair-canonical form (normal towards a)
  std::vector<ContactPoint> _scratch;       // one side's view, for a report
  std::vector<PendingEnd> _pendingEnds;
  std::vector<PendingEnd> _deliveringEnds;  // swapped with _pendingEnds while they are delivered
  struct RawPoint {
    ShapeProxy* a;
    ShapeProxy* b;
    ContactPoint point;
    std::uint32_t order;  // keeps points of one pair in the order Bullet gave them
    bool trigger;
  };
  std::vector<RawPoint> _raw;
  int _deliveringDepth = 0;
  int _destroyDepth = 0;
  std::vector<PendingEnd> _destroyedEnds;
  std::vector<CollisionShape*> _childShapes;  // scratch of AddBody
  std::vector<ShapeProxy*> _detachedShapes;   // scratch of RemoveBody
  std::vector<ShapeProxy*> _solids;           // scratch of BuildBody
  std::vector<ReportEvent> _events;

  friend class ::Platform::CollisionShape;
};

}  // namespace Platform::detail
