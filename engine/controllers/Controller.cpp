/*
 * Adds the ground and surface layer masks to the described fields; velocity and contact sums are
 * left out.
 */
#include "engine/controllers/Controller.h"

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

void Controller::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("GroundLayerMask", GroundLayerMask);
  visitor.Field("SurfaceLayers", SurfaceLayers);
}

}  // namespace Korvane::Engine
