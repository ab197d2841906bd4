// The merge animation of two equal balls (BallsManager::PlaySimpleMergeEffect2). Timeline from the
// start of the merge:
//   0    - 0.75 s  a flies to (-1, 0, -2), b to (1, 0, -2), both growing to twice their size
//   0.75 - 1.0 s   both meet at (0, 0, -2)
//   1.0 s          b vanishes; a takes the doubled number (the saved list took it at 0 s)
//   1.0  - 1.5 s   a swells to three times its size
//   1.5  - 2.5 s   a flies back to the spawn position, shrinking to its starting size
//   2.5 s          a is launched again and the menu re-evaluates its merge button

#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/events/CheckMergeEvent.h"
#include "platform/tween/Tween.h"

using Platform::Ease;
using Platform::Ref;
using Platform::Vector3;
namespace Tween = Platform::Tween;

void BallsManager::PlaySimpleMergeEffect2(Ball& a, Ball& b) {
  Platform::SceneObject& aObject = a.GetSceneObject();
  Platform::SceneObject& bObject = b.GetSceneObject();
  Tween::KillAll(aObject);
  Tween::KillAll(bObject);
  // Both leave the free balls now; the survivor comes back, doubled, when it is launched again.
  CountFree(a.number, -1);
  CountFree(b.number, -1);
  a.SetState(Ball::BallState::Merge);
  b.SetState(Ball::BallState::Merge);
  ++_mergesRunning;
  CheckMergeEvent::Trigger(true);

  const Vector3 sA = aObject.GetTransform().GetLocalScale();
  const Vector3 sB = bObject.GetTransform().GetLocalScale();

  Platform::TweenSequence aSequence = Tween::Sequence();
  aSequence.Append(Tween::Move(aObject, {-1.0f, 0.0f, -2.0f}, 0.75f).SetEase(Ease::OutQuad))
      .Join(Tween::Scale(aObject, sA * 2.0f, 0.75f))
      .Append(Tween::Move(aObject, {0.0f, 0.0f, -2.0f}, 0.25f).SetEase(Ease::InQuad));

  Platform::TweenSequence bSequence = Tween::Sequence();
  bSequence.Append(Tween::Move(bObject, {1.0f, 0.0f, -2.0f}, 0.75f).SetEase(Ease::OutQuad))
      .Join(Tween::Scale(bObject, sB * 2.0f, 0.75f))
      .Append(Tween::Move(bObject, {0.0f, 0.0f, -2.0f}, 0.25f).SetEase(Ease::InQuad));

  // Built now, started only once b has been absorbed.
  Platform::TweenSequence zoomSequence = Tween::Sequence();
  zoomSequence.Append(Tween::Scale(aObject, sA * 3.0f, 0.5f))
      .Append(Tween::Move(aObject, InstantiatePosition, 1.0f).SetEase(Ease::InQuad))
      .Join(Tween::Scale(aObject, sA, 1.0f));

  Ref<Ball> aRef = &a;
  Ref<Ball> bRef = &b;
  Ref<BallsManager> owner = this;

  zoomSequence.OnComplete([aRef, owner] {
    if (owner) --owner->_mergesRunning;
    if (aRef) {
      aRef->Initialize();
      if (owner) owner->CountFree(aRef->number, +1);
    }
    CheckMergeEvent::Trigger(true);
  });

  bSequence.OnComplete([aRef, bRef, owner, aSequence, zoomSequence]() mutable {
    if (!owner || !aRef || !bRef) {
      // A ball or the manager went away with its scene: there is nothing left to merge.
      if (owner) --owner->_mergesRunning;
      zoomSequence.Kill();
      return;
    }
    owner->CompleteMerge(*aRef, *bRef);
    aSequence.Complete();
    zoomSequence.Play();
  });

  aSequence.Play();
  bSequence.Play();
}
