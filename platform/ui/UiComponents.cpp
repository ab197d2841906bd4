/*
 * Ties six component types to the text names that data files use for them, each with a group path
 * and a one-line description.
 */
#include "platform/ui/UiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace Platform {

// Each name is a string separate from the C++ type, so renaming a class leaves it unchanged, while
// editing the string changes what files must say.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>(
      "Canvas", {"platform/ui", "The root of a screen-space user interface, scaled to any window size."});
  registry.Register<UiRect>(
      "UiRect",
      {"platform/ui", "The rectangle of an interface element, placed by anchors, pivot, position and size."});
  registry.Register<UiImage>(
      "UiImage",
      {"platform/ui", "An interface image: a sprite tinted by its colour, or a rounded rectangle."});
  registry.Register<TextLabel>(
      "TextLabel",
      {"platform/ui",
       "Text: laid out in its rectangle on a canvas, or floating in the world facing the camera."});
  registry.Register<UiButton>(
      "UiButton", {"platform/ui", "A pressable interface element that tints its graphic for its states."});
  // Grouped under platform/render, unlike the five entries above.
  registry.Register<TrailRenderer>("TrailRenderer",
                                   {"platform/render", "A fading ribbon behind a moving object."});
}

}  // namespace Platform
