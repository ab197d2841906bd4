#pragma once
// What health and contact damage need from a character and from a movement controller on the same
// scene object. The character kit's components implement these; while an object carries neither,
// every step that concerns them is skipped (the ball game's blocks and balls have neither).

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Korvane::Engine {

class Character;

/// Implemented by the character component.
class KVCharacterLink {
 public:
  virtual ~KVCharacterLink() = default;
  /// The character, as damage events report it.
  virtual Platform::Ref<Character> GetLinkedCharacter() = 0;
  /// The object holding the character's model, or nullptr; its first renderer is the one flashed.
  virtual Platform::SceneObject* GetCharacterModel() = 0;
  /// The character's animation controller, or nullptr.
  virtual Platform::Animator* GetCharacterAnimator() = 0;
  /// True for a player character: a dead player is never taken out of play by Health.
  virtual bool IsPlayerCharacter() const = 0;
  /// Layers of the character's opponents (what its damagers target).
  virtual std::uint32_t GetOpponentLayerMask() const = 0;
  /// Changes the character's condition state to Dead (at death) or Normal (on revival).
  virtual void SetConditionDead() = 0;
  virtual void SetConditionNormal() = 0;
};

/// Implemented by the controller component.
class KVControllerLink {
 public:
  virtual ~KVControllerLink() = default;
  virtual void CollisionsOff() = 0;
  virtual void CollisionsOn() = 0;
};

/// A link found on a scene object, held weakly: Get() is null once its component is destroyed.
template <class Link>
class LinkedComponent {
 public:
  /// Takes the first component on `object` that implements Link (or none).
  void Find(const Platform::SceneObject& object) { Set(object.GetComponent<Link>()); }
  /// Holds `link`, which must be implemented by a component (or be null).
  void Set(Link* link) {
    _component.Reset(dynamic_cast<Platform::Component*>(link));
    _link = _component ? link : nullptr;
  }
  Link* Get() const { return _component ? _link : nullptr; }

 private:
  Platform::Ref<Platform::Component> _component;
  Link* _link = nullptr;
};

}  // namespace Korvane::Engine
