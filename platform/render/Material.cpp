/*
 * Lists a material's content fields and bounds the shininess.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(Material)

void Material::Reflect(FieldSink& f) {
  f.Field("color", color);
  f.Field("texture", texture);
  f.Field("emission", emission);
  f.Field("shininess", shininess);
  // Runs after the field is read, so a 3 in content becomes 1.
  shininess = std::clamp(shininess, 0.0f, 1.0f);
}

}  // namespace sundae
