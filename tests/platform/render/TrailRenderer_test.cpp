// Trails record the path of a moving object while emitting and fade out by game time.

#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "platform/render/RenderQueue.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

TEST(TrailRenderer, RecordsWhileEmittingAndFadesOutAfterwards) {
  Engine engine;  // 1/60 s frames
  SceneObject& ball = engine.CreateSceneObject("Ball");
  TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 0.25f;
  trail.minVertexDistance = 0.05f;
  for (int i = 0; i < 10; ++i) {
    ball.GetTransform().Translate({0.1f, 0, 0});
    engine.RunFrame();
  }
  EXPECT_EQ(trail.PointCount(), 10u);
  engine.RunFrames(5);  // standing still adds nothing
  EXPECT_EQ(trail.PointCount(), 10u);
  RenderQueue queue;
  trail.QueueDraw(queue);
  EXPECT_EQ(queue.WorldSpriteCount(), 1u);

  trail.emitting = false;
  ball.GetTransform().Translate({1, 0, 0});
  engine.RunFrame();
  EXPECT_LT(trail.PointCount(), 10u);  // the oldest points have expired
  engine.RunFrames(15);
  EXPECT_EQ(trail.PointCount(), 0u);
}

}  // namespace
}  // namespace Platform
