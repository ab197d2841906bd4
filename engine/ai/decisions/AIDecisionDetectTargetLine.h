#pragma once
// AIDecisionDetectTargetLine: looks along a line (a ray, or a wide box cast) in front of, behind or
// on both sides of this object for something on TargetLayer within DetectionDistance; when it finds
// one that no obstacle on ObstaclesLayer hides, it becomes the brain's Target and the answer is true.
// Otherwise the brain's Target is cleared. The line runs along world forward (0, 0, 1) in Global
// space, along the character's forward in Character space.

#include <cstdint>
#include <span>

#include "engine/layers/LayerManager.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIDecision.h"

namespace Platform {
struct EnumEntry;
}

namespace Korvane::Engine {

class Character;

class AIDecisionDetectTargetLine : public Tools::AIDecision {
 public:
  enum class DetectMethods : std::int32_t { Ray = 0, WideRay = 1 };
  enum class DetectionSpaces : std::int32_t { Character = 0, Global = 1 };
  enum class DetectionDirections : std::int32_t { Front = 0, Back = 1, Both = 2 };

  DetectMethods DetectMethod = DetectMethods::Ray;
  DetectionSpaces DetectionSpace = DetectionSpaces::Global;
  DetectionDirections DetectionDirection = DetectionDirections::Front;
  float RayWidth = 1.0f;
  float DetectionDistance = 10.0f;
  /// For the editor's drawing only.
  Platform::Vector3 DetectionOriginOffset;
  std::uint32_t TargetLayer = LayerManager::PlayerLayerMask;
  std::uint32_t ObstaclesLayer = LayerManager::ObstaclesLayerMask;

  bool Decide() override { return DetectTarget(); }
  virtual bool DetectTarget();
  void Initialization() override;

  /// Distance to the candidate's hit point in the last evaluation (0 without one).
  float GetDistanceToTarget() const { return _distanceToTarget; }
  /// The direction the last candidate was found in.
  Platform::Vector3 GetDirection() const { return _direction; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  // One cast along `direction`; on a hit, records the candidate.
  bool Cast(Platform::Vector3 direction, Platform::SceneObject*& candidate);

  Platform::Vector3 _direction;
  Platform::Vector3 _facingDirection;
  float _distanceToTarget = 0.0f;
  Platform::Vector3 _raycastOrigin;
  Platform::Ref<Character> _character;
  Platform::Vector3 _boxcastSize;
};

std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectMethods);
std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectionSpaces);
std::span<const Platform::EnumEntry> EnumEntries(AIDecisionDetectTargetLine::DetectionDirections);

}  // namespace Korvane::Engine
