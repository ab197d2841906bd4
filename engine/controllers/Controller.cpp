/*
 * Lists the two layer masks for a field visitor after the base component's own fields; velocity,
 * states and surface contact are running values and are not listed here.
 */
#include "engine/controllers/Controller.h"

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

void Controller::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("GroundLayerMask", GroundLayerMask,
                {.description = "layers that count as ground for the movers that cast a ground ray",
                 .layerMask = true});
  visitor.Field(
      "SurfaceLayers", SurfaceLayers,
      {.description = "layers whose contacts are summed into the surface contact", .layerMask = true});
}

}  // namespace Korvane::Engine
