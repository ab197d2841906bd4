#pragma once
// UiImage: a user-interface image, drawn as its sprite (a picture or a shape) tinted by its colour,
// or as a plain rounded rectangle of its colour when it has no sprite.

#include <memory>

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform {

class UiImage : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  /// Corner radius in canvas units; below 0 the sprite's own radius is used.
  float cornerRadius = -1.0f;
  /// Keeps a picture's aspect ratio inside the rectangle.
  bool preserveAspect = false;
  /// A soft drop shadow under the image (alpha 0: none).
  Color shadowColor = Color::Clear();
  Vector2 shadowOffset{0.0f, -6.0f};  ///< canvas units
  float shadowSoftness = 6.0f;        ///< canvas units

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }

  void QueueDraw(RenderQueue& queue, RenderDevice& device) override;
  void Describe(FieldVisitor& visitor) override;
};

}  // namespace Platform
