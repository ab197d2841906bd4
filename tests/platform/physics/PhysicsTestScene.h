#pragma once
// Small scenes for the physics tests: an engine with a physics world, boxes, balls, and a recorder
// component that writes every contact and trigger report it receives into a shared log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"

namespace PhysicsTest {

using namespace Platform;

struct Report {
  std::string receiver;  // the object whose component got the hook
  std::string hook;      // Begin, Stay, End, Enter, StayIn, Exit
  std::string other;     // the Collision's object (contacts) or the other shape's object (triggers)
  std::string otherShape;
  bool otherHasBody = false;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;
};

class Recorder final : public Component {
 public:
  std::vector<Report>* log = nullptr;

 protected:
  void OnContactBegin(const Collision& c) override { Add("Begin", c); }
  void OnContactStay(const Collision& c) override { Add("Stay", c); }
  void OnContactEnd(const Collision& c) override { Add("End", c); }
  void OnTriggerEnter(CollisionShape& s) override { Add("Enter", s); }
  void OnTriggerStay(CollisionShape& s) override { Add("StayIn", s); }
  void OnTriggerExit(CollisionShape& s) override { Add("Exit", s); }

 private:
  void Add(const char* hook, const Collision& c) {
    log->push_back({GetName(),
                    hook,
                    c.GetSceneObject().GetName(),
                    c.GetShape().GetName(),
                    c.GetBody() != nullptr,
                    {c.GetContacts().begin(), c.GetContacts().end()},
                    c.GetRelativeVelocity()});
  }
  void Add(const char* hook, CollisionShape& s) {
    log->push_back({GetName(),
                    hook,
                    s.GetContactObject().GetName(),
                    s.GetName(),
                    s.GetAttachedBody() != nullptr,
                    {},
                    {}});
  }
};

// A ball as the game makes them: no gravity, no loss, locked in depth.
inline PhysicsBody& MakeBall(Engine& engine, const std::string& name, Vector3 position, float radius,
                             Vector3 velocity, int layer) {
  SceneObject& o = engine.CreateSceneObject(name);
  o.SetLayer(layer);
  o.GetTransform().SetPosition(position);
  o.AddComponent<SphereShape>().SetRadius(radius);
  auto& body = o.AddComponent<PhysicsBody>();
  body.SetUseGravity(false);
  body.SetRestitution(1.0f);
  body.SetFriction(0.0f);
  body.SetLinearFactor({1, 1, 0});
  body.SetAngularFactor({0, 0, 0});
  body.SetVelocity(velocity);
  return body;
}

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() : world(PhysicsWorld::Of(engine)) {}
  ~PhysicsScene() override { Layers::ResetToDefaults(); }

  SceneObject& Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxShape>().SetSize(size);
    return o;
  }
  SceneObject& Trigger(const std::string& name, Vector3 position, Vector3 size) {
    SceneObject& o = Box(name, position, size);
    o.GetComponent<BoxShape>()->SetTrigger(true);
    return o;
  }
  // A ball as the game makes them: no gravity, no loss, locked in depth.
  PhysicsBody& Ball(const std::string& name, Vector3 position, float radius, Vector3 velocity,
                    int layer = 0) {
    return MakeBall(engine, name, position, radius, velocity, layer);
  }
  Recorder& Record(SceneObject& o) {
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    return r;
  }
  void Steps(int count, float step = 0.02f) {
    for (int i = 0; i < count; ++i) world.Step(step);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const Report& r : log) out.push_back(r.receiver + " " + r.hook + " " + r.other);
    return out;
  }
  std::size_t Count(const std::string& receiver, const std::string& hook) const {
    std::size_t n = 0;
    for (const Report& r : log) n += r.receiver == receiver && r.hook == hook;
    return n;
  }

  Engine engine;
  PhysicsWorld& world;
  std::vector<Report> log;
};

}  // namespace PhysicsTest
