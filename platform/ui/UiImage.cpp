/*
 * Draws an image as at most two rounded rectangles, a soft shadow and then the image itself.
 * Colour, radius and texture start from the component and are adjusted by the sprite, and the
 * rectangle is fitted to the picture before the shadow is computed, so the shadow follows the
 * fitted shape.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/render/RenderQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace Platform {

void UiImage::QueueDraw(RenderQueue& queue, RenderDevice& device) {
  const UiRect* rect = GetRect();
  if (rect == nullptr) return;
  const Canvas* canvas = rect->GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  ScreenRect r = rect->GetScreenRect();
  Color drawColor = GetDrawColor();
  float radius = cornerRadius;
  TextureId texture = WhiteTexture;
  if (sprite) {
    drawColor = drawColor * sprite->color;
    // A radius of 0 keeps sharp corners even when the sprite has its own; without a sprite a
    // negative radius becomes 0 below.
    if (radius < 0.0f) radius = sprite->cornerRadius;
    texture = sprite->TextureOn(device);
    if (preserveAspect && sprite->HasPicture() && r.width > 0.0f && r.height > 0.0f) {
      const float aspect = static_cast<float>(sprite->Width()) / sprite->Height();
      // A 200x100 picture in a 100x100 rectangle has aspect 2, so w is 100, h is 50 and y moves up
      // by 25 to centre it.
      const float w = std::min(r.width, r.height * aspect), h = w / aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
  }
  radius = std::max(0.0f, radius) * scale;
  if (shadowColor.a > 0.0f) {
    const float soft = shadowSoftness * scale;
    const ScreenRect s{r.x + shadowOffset.x * scale - soft * 0.5f, r.y + shadowOffset.y * scale - soft * 0.5f,
                       r.width + soft, r.height + soft};
    Color shadow = shadowColor;
    // Makes the shadow fade together with the image.
    shadow.a *= drawColor.a;
    queue.AddScreenRect(s, shadow, radius + soft * 0.5f, WhiteTexture, nullptr, soft);
  }
  queue.AddScreenRect(r, drawColor, radius, texture);
}

void UiImage::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  visitor.Field("sprite", sprite);
  visitor.Field("cornerRadius", cornerRadius);
  visitor.Field("preserveAspect", preserveAspect);
  visitor.Field("shadowColor", shadowColor);
  visitor.Field("shadowOffset", shadowOffset);
  visitor.Field("shadowSoftness", shadowSoftness);
}

}  // namespace Platform
