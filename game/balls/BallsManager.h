#pragma once
// BallsManager: owns the balls in play. It creates them (from the saved list at start, one more for
// every add-ball purchase), re-reads their speed after a speed purchase, merges the highest pair of
// equal free balls after a merge purchase, parks every ball when a picture is complete and launches
// them again on the next one. It keeps the saved ballNumbers in step with the balls and announces
// every change that may make a merge possible or impossible with a CheckMergeEvent. The saved list
// takes a merge when it starts (see RecordMerge), the balls on screen when the pair meets.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/singletons/KVPersistentSingleton.h"
#include "game/events/UpgradeEvent.h"
#include "game/upgrades/MergeCheck.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Template.h"

class Ball;

class BallsManager : public Korvane::Tools::KVPersistentSingleton<BallsManager>,
                     public Korvane::Tools::KVEventListener<UpgradeEvent>,
                     public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent>,
                     public MergeCheck {
 public:
  /// The ball template cloned for every new ball.
  std::shared_ptr<Platform::Template> BallPrefab;
  /// Where new balls appear, parked balls wait and merged balls return.
  Platform::Vector3 InstantiatePosition;
  /// Balls waiting for the next picture stand in rows centred on InstantiatePosition, this far apart
  /// (world units), within a band parkWidth wide and parkHeight high; when more balls wait than the
  /// band holds at that spacing, they close up (they pass through one another) rather than leave it.
  /// The band lies between the bottom wall and where pictures appear.
  float parkSpacing = 0.55f;
  float parkWidth = 9.0f;
  float parkHeight = 1.2f;

  /// AddBall: a ball numbered 2; Speed: SpeedUp; Merge: MergeBall.
  void OnKVEvent(UpgradeEvent upgradeEvent) override;
  /// LoadNewArt: launch every free ball; ArtComplete: park every free ball; other kinds are ignored.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override;

  /// Clones the template at the spawn position with that number, appends the number to the saved
  /// list and the ball to the list, and raises CheckMergeEvent. Does not save. Null (logged) when
  /// there is no usable template.
  Ball* CreateNewBall(std::int32_t argNumber);
  /// Every ball re-reads its base speed.
  void SpeedUp();
  /// Whether two free balls (not merging) share a number, from counts kept as balls are made,
  /// merged and destroyed: asked on every currency change, it neither sorts nor scans.
  bool CanWeMerge() const override { return _numbersWithPair > 0; }
  /// Whether a merge animation is running. The menu refuses another merge until it ends, so the
  /// pair it makes can take part in the next one and the highest pair always merges first.
  bool IsMerging() const override { return _mergesRunning > 0; }
  /// A ball is going away: a free one of the list leaves the counts. Called by the ball.
  static void BallDestroyed(const Ball& ball);
  /// Starts the merge of the highest free pair, if any.
  void MergeBall();
  /// Parks every ball in rows around the spawn position (a merging pair is left to its merge).
  void OnArtComplete();
  /// Launches every ball again (a merging pair is left to its merge, which relaunches it).
  void OnLoadNewArt();
  /// Where the index-th of `count` parked balls waits: rows centred on the spawn point, inside the
  /// parking band at any count.
  Platform::Vector3 ParkingSlot(int index, int count) const;
  /// The sort order of the list: -1 when a's number is greater than b's, else +1 (never equal).
  static std::int32_t comparer(const Ball& a, const Ball& b);

  /// The balls in play, in list order (creation order until the first merge, parking or launch,
  /// which sort it by descending number).
  const std::vector<Platform::Ref<Ball>>& GetBalls() const { return _ballsList; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SortBalls();
  // The rows that hold `count` waiting balls in the parking band: their spacing and length.
  struct ParkingRows {
    float spacing;
    int perRow;
    int rows;
  };
  ParkingRows ParkingRowsFor(int count) const;
  Platform::Vector3 SlotIn(const ParkingRows& grid, int index, int count) const;
  // A free ball of that number came (+1) or went (-1).
  void CountFree(std::int32_t number, int delta);
  // The merge animation with the merge's bookkeeping at its midpoint.
  void PlaySimpleMergeEffect2(Ball& a, Ball& b);
  // The saved list's part of a merge (both numbers out, the double in) and its save, as it starts.
  void RecordMerge(const Ball& a, const Ball& b);
  // The list, the doubling on screen and a save, when the absorbed ball's sequence ends.
  void CompleteMerge(Ball& a, Ball& b);

  std::vector<Platform::Ref<Ball>> _ballsList;
  // Free balls per number, and how many numbers have two or more.
  std::unordered_map<std::int32_t, std::int32_t> _freeByNumber;
  std::int32_t _numbersWithPair = 0;
  std::int32_t _mergesRunning = 0;
  // The manager that counts, for balls going away (never creates one, as Instance() would).
  static inline Platform::Ref<BallsManager> _counting;
};
