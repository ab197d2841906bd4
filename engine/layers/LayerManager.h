#pragma once
// LayerManager: the physics layer numbers the character kit expects for its kinds of objects, and
// the masks made from them (layer n is bit n). A scene that uses the kit loads a layer settings file
// that puts these names on these numbers (assets/layers/kit.json). They differ from the ball game's.

#include <cstdint>

namespace Korvane::Engine {

class LayerManager {
 public:
  LayerManager() = delete;

  static constexpr std::int32_t PlatformsLayer = 8;
  static constexpr std::int32_t OneWayPlatformsLayer = 11;
  static constexpr std::int32_t ProjectilesLayer = 12;
  static constexpr std::int32_t PlayerLayer = 9;
  static constexpr std::int32_t EnemiesLayer = 13;
  static constexpr std::int32_t MovingPlatformsLayer = 18;
  static constexpr std::int32_t PushablesLayer = 27;
  static constexpr std::int32_t MovingObjectsLayer = 17;
  static constexpr std::int32_t MovingOneWayPlatformsLayer = 20;
  static constexpr std::int32_t StairsLayer = 28;
  static constexpr std::int32_t MidHeightOneWayPlatformsLayer = 26;

  static constexpr std::int32_t PlatformsLayerMask = 1 << PlatformsLayer;
  static constexpr std::int32_t OneWayPlatformsLayerMask = 1 << OneWayPlatformsLayer;
  static constexpr std::int32_t ProjectilesLayerMask = 1 << ProjectilesLayer;
  static constexpr std::int32_t PlayerLayerMask = 1 << PlayerLayer;
  static constexpr std::int32_t EnemiesLayerMask = 1 << EnemiesLayer;
  static constexpr std::int32_t MovingPlatformsLayerMask = 1 << MovingPlatformsLayer;
  static constexpr std::int32_t PushablesLayerMask = 1 << PushablesLayer;
  static constexpr std::int32_t MovingObjectsLayerMask = 1 << MovingObjectsLayer;
  // No "Layer" before "Mask" in this one name.
  static constexpr std::int32_t MovingOneWayPlatformsMask = 1 << MovingOneWayPlatformsLayer;
  static constexpr std::int32_t StairsLayerMask = 1 << StairsLayer;
  static constexpr std::int32_t MidHeightOneWayPlatformsLayerMask = 1 << MidHeightOneWayPlatformsLayer;
  /// What blocks a character's way: platforms, one-way platforms and moving platforms.
  static constexpr std::int32_t ObstaclesLayerMask =
      PlatformsLayerMask | OneWayPlatformsLayerMask | MovingPlatformsLayerMask;
};

}  // namespace Korvane::Engine
