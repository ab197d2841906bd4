#pragma once
// LevelManager: sets the blocks' hit points from the number of pictures completed, counts destroyed
// blocks against the goal of the current picture, announces the completed picture, and at the start
// of a run re-creates the saved balls in saved order.

#include <cstdint>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/singletons/KVPersistentSingleton.h"

class LevelManager : public Korvane::Tools::KVPersistentSingleton<LevelManager>,
                     public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent> {
 public:
  /// Number of blocks of the current picture; written by the picture generator.
  std::int32_t goal = 0;
  /// Blocks destroyed since the last completed picture.
  std::int32_t currentDestroyedPixels = 0;

  /// ArtLevel × 2 + 2: 2 on the first picture, 2 more for every picture completed.
  std::int32_t GetCurrentPixelHealth() const;
  /// One block destroyed; the one that reaches the goal raises GameEvent ArtComplete.
  void PixelDestroyed();
  /// Does nothing with any event.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override {}

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Re-creates the saved balls, in saved order.
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
};
