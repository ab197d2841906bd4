#pragma once
// TextLabel: a line (or lines) of text. On a canvas it is laid out in its rectangle; elsewhere it
// floats in the world at its object's position, facing the camera (numbers on balls, floating texts).

#include <span>
#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class TextLabel : public Graphic, public Drawable {
 public:
  TextLabel() : Drawable(DrawOrder::WorldText, false) { raycastTarget = false; }

  std::string text;
  /// Line height: canvas units on a canvas, world units in the world (times the object's scale).
  float fontSize = 36.0f;
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  /// Dark rim as a fraction of the size (0.05 keeps light text readable on any colour).
  float outline = 0.0f;
  /// On a canvas, shrinks the text to fit a rectangle that is too narrow.
  bool shrinkToFit = true;

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }

  /// Queues the label on its canvas (screen pixels).
  void QueueDraw(RenderQueue& queue, RenderDevice& device) override;
  /// Queues the label in the world at its object's position.
  void QueueWorld(RenderQueue& queue);
  /// Off a canvas, queues the label in the world when it is seen (canvases draw their own labels).
  void QueueItems(DrawContext& context) override;
  /// True when the label sits on a canvas (has a rectangle under a canvas).
  bool IsOnCanvas() const;

  void Describe(FieldVisitor& visitor) override;

 protected:
  // Listed for drawing only while active and enabled.
  void OnLiveChanged() override { SetListed(IsActiveAndEnabled()); }
};

std::span<const EnumEntry> EnumEntries(TextAlign);
std::span<const EnumEntry> EnumEntries(TextVerticalAlign);

}  // namespace Platform
