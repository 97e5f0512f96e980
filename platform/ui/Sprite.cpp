/*
 * Derives the aspect from the picture's size and falls back to 1 unless both sides are positive,
 * so an unknown size never causes a division by zero.
 */
#include "platform/ui/Sprite.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(Sprite)

float Sprite::aspect() const { return size_.x > 0 && size_.y > 0 ? size_.x / size_.y : 1.0f; }

void Sprite::Reflect(FieldSink& f) {
  f.Field("texture", texture_);
  f.Field("color", color_);
  f.Field("shape", shape_);
  f.Field("cornerRadius", cornerRadius_);
  f.Field("iconOf", iconOf_);
  f.Field("size", size_);
}

}  // namespace sundae
