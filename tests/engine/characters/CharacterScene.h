#pragma once
// A small scene for the character tests: a floor, a wall and a raised platform on the "Ground" layer,
// the shipped input settings, and characters built on any of the three controllers. Frames run at
// the physics step, so each frame has exactly one physics step.

#include <gtest/gtest.h>

#include <string>

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/KVCharacterController.h"
#include "engine/controllers/KVKinematicRBController.h"
#include "engine/controllers/KVRigidBodyController.h"
#include "engine/layers/LayerManager.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace CharacterTests {

using namespace Platform;
using Korvane::Engine::Character;
using Korvane::Engine::CharacterMovement;
using Korvane::Engine::CharacterStates;
using Korvane::Engine::Controller;
using Korvane::Engine::KVCharacterController;
using Korvane::Engine::KVKinematicRBController;
using Korvane::Engine::KVRigidBodyController;
using Korvane::Engine::LayerManager;
using MovementStates = CharacterStates::MovementStates;
using ConditionStates = CharacterStates::ConditionStates;

enum class Kind { Capsule, Kinematic, Dynamic };

inline const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Capsule:
      return "capsule";
    case Kind::Kinematic:
      return "kinematic";
    case Kind::Dynamic:
      return "dynamic";
  }
  return "?";
}

// Height of every test character: a capsule 2 tall (radius 0.5) whose centre is its position.
inline constexpr float kHeight = 2.0f;
inline constexpr float kFrame = 0.02f;

class CharacterScene : public ::testing::Test {
 protected:
  CharacterScene() : world(PhysicsWorld::Of(engine)), input(InputSystem::Of(engine)) {
    Time::SetFixedStep(kFrame);
    input.LoadSettings(ZV_FIXTURES_DIR "/../../assets/input/settings.json");
    floor = &Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    wall = &Box("Wall", {14, 2, 0}, {1, 4, 60});  // face at x = 13.5
    platform = &Box("Platform", {-6, 1.5f, 0}, {4, 1, 4});
  }
  ~CharacterScene() override { Layers::ResetToDefaults(); }

  SceneObject& Box(const std::string& name, Vector3 position, Vector3 size) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.SetLayer(Layers::GroundLayer);
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxShape>().SetSize(size);
    return o;
  }

  // A character with a walking ability on the given controller, standing (or hanging) at position.
  Character& MakeCharacter(Kind kind, Vector3 position,
                           Character::CharacterTypes type = Character::CharacterTypes::Player,
                           const std::string& name = "Hero") {
    SceneObject& o = engine.CreateSceneObject(name);
    o.SetLayer(LayerManager::PlayerLayer);
    o.GetTransform().SetPosition(position);
    Character& character = o.AddComponent<Character>();
    character.CharacterType = type;
    switch (kind) {
      case Kind::Capsule: {
        o.AddComponent<CharacterMover>();
        o.AddComponent<KVCharacterController>();
        break;
      }
      case Kind::Kinematic: {
        o.AddComponent<CapsuleShape>();
        o.AddComponent<PhysicsBody>().SetBodyType(PhysicsBody::BodyType::Kinematic);
        auto& controller = o.AddComponent<KVKinematicRBController>();
        // The ray starts at the centre: it must reach past the capsule's bottom to find the floor.
        controller._groundRayLength = kHeight / 2.0f + 0.1f;
        break;
      }
      case Kind::Dynamic: {
        auto& shape = o.AddComponent<CapsuleShape>();
        auto& body = o.AddComponent<PhysicsBody>();
        body.SetAngularFactor({0, 0, 0});
        body.SetFriction(0.0f);
        auto& controller = o.AddComponent<KVRigidBodyController>();
        controller._collider = &shape;
        controller.GroundLayerMask = Layers::Bit(Layers::GroundLayer);
        break;
      }
    }
    o.AddComponent<CharacterMovement>();
    return character;
  }

  static Vector3 Position(const Character& c) { return c.GetSceneObject().GetTransform().GetPosition(); }
  static CharacterMovement& Walker(const Character& c) {
    return *c.GetSceneObject().GetComponent<CharacterMovement>();
  }
  static MovementStates Movement(const Character& c) { return c.MovementState->CurrentState(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  // Frames until the character is grounded (at most two seconds); false when it never lands.
  bool Land(Character& c) {
    for (int i = 0; i < 100; ++i) {
      engine.RunFrame(kFrame);
      if (c.GetController()->ControllerState.IsGrounded()) return true;
    }
    return false;
  }

  Engine engine{EngineSettings{kFrame, 1}};
  PhysicsWorld& world;
  InputSystem& input;
  SceneObject* floor = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* platform = nullptr;
};

}  // namespace CharacterTests
