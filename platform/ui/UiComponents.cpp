/*
 * Ties each component type to the name it is registered under; the names are separate strings, so
 * renaming a class does not change them.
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

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<UiRect>("UiRect");
  registry.Register<UiImage>("UiImage");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<UiButton>("UiButton");
  registry.Register<TrailRenderer>("TrailRenderer");
}

}  // namespace Platform
