#pragma once
// AddBall: a debug aid. In every frame in which the keyboard key A goes down it clones the ball
// template at its position. Such a ball is not registered with the balls manager and is not saved.

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

class AddBall : public Platform::Component {
 public:
  std::shared_ptr<Platform::Template> BallPrefab;
  Platform::Vector3 InstantiatePosition;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnFrame() override;
};
