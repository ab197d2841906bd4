/*
 * Queues text either in screen pixels inside a rectangle or in the world at the object's position.
 * QueueItems takes the world path only for labels off a canvas, which keeps a canvas label from
 * being queued a second time there. Both paths skip empty text and fill a TextStyle from the same
 * fields, but each derives the size from its own scale.
 */
#include "platform/ui/TextLabel.h"

#include "platform/render/RenderQueue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace Platform {

// The unnamed parameter only picks the overload by type. The array is static because the returned
// span does not own its entries.
std::span<const EnumEntry> EnumEntries(TextAlign) {
  static const EnumEntry entries[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
  return entries;
}

std::span<const EnumEntry> EnumEntries(TextVerticalAlign) {
  static const EnumEntry entries[] = {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};
  return entries;
}

bool TextLabel::IsOnCanvas() const {
  const UiRect* rect = GetRect();
  return rect != nullptr && rect->GetCanvas() != nullptr;
}

void TextLabel::QueueDraw(RenderQueue& queue, RenderDevice&) {
  const UiRect* rect = GetRect();
  if (rect == nullptr || text.empty()) return;
  const Canvas* canvas = rect->GetCanvas();
  const float scale = canvas != nullptr ? canvas->GetScale() : 1.0f;
  const ScreenRect r = rect->GetScreenRect();
  TextStyle style;
  // A fontSize of 36 on a canvas of scale 2, with an object scale of 0.5, gives 36 pixels. Only
  // the y scale counts, as the size is a line height.
  style.size = fontSize * scale * GetTransform().GetLossyScale().y;
  style.color = GetDrawColor();
  style.align = alignment;
  style.verticalAlign = verticalAlignment;
  style.outline = outline;
  // Text measuring 300 pixels in a 200 pixel rectangle goes from size 36 to 24. Text that fits is
  // never enlarged, and a rectangle without width leaves the size alone instead of reducing it to
  // 0.
  if (shrinkToFit && r.width > 0.0f) {
    if (const auto font = Font::Default()) {
      const float width = font->Measure(text, style.size).width;
      if (width > r.width) style.size *= r.width / width;
    }
  }
  // The anchor is the point of the rectangle that the alignment refers to. As y grows upwards, Top
  // adds the height: for {100, 50, 200, 40}, Center and Top give (200, 90).
  Vector2 anchor;
  anchor.x = alignment == TextAlign::Left     ? r.x
             : alignment == TextAlign::Center ? r.x + r.width * 0.5f
                                              : r.x + r.width;
  anchor.y = verticalAlignment == TextVerticalAlign::Top      ? r.y + r.height
             : verticalAlignment == TextVerticalAlign::Middle ? r.y + r.height * 0.5f
                                                              : r.y;
  queue.AddScreenText(text, anchor, style);
}

void TextLabel::QueueWorld(RenderQueue& queue) {
  if (text.empty()) return;
  // From the cached world matrix: nothing up the hierarchy is walked again for a label that stood still.
  const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
  TextStyle style;
  // Column 1 of the matrix is the object's y axis in the world, so its length is the y scale even
  // when the object is rotated. Column 3 holds the position.
  style.size = fontSize * Vector3{world(0, 1), world(1, 1), world(2, 1)}.Length();
  style.color = GetDrawColor();
  style.align = alignment;
  style.verticalAlign = verticalAlignment;
  style.outline = outline;
  queue.AddWorldText(text, {world(0, 3), world(1, 3), world(2, 3)}, style);
}

void TextLabel::QueueItems(DrawContext& context) {
  if (context.Sees(*this) && !IsOnCanvas()) QueueWorld(context.queue);
}

void TextLabel::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  visitor.Field("text", text);
  visitor.Field("fontSize", fontSize);
  visitor.Field("alignment", alignment);
  visitor.Field("verticalAlignment", verticalAlignment);
  visitor.Field("outline", outline);
  visitor.Field("shrinkToFit", shrinkToFit);
}

}  // namespace Platform
