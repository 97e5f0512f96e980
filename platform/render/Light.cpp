/*
 * Registers the light with content and reads its direction from the object's transform on each
 * call, so turning the object turns the light.
 */
#include "platform/render/Light.h"

#include "platform/Transform.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Light)

Vec3 Light::direction() const { return transform().forward(); }

void Light::Reflect(FieldSink& f) {
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Field("shadows", shadows);
}

}  // namespace sundae
