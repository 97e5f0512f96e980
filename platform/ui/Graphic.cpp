/*
 * Derives the shown colour by multiplying first and clamping afterwards, so a channel of 1.2 under
 * a tint of 0.5 shows 0.6, not 0.5.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/FieldSink.h"

namespace sundae {

Color Graphic::displayColor() const {
  return {math::Clamp01(color_.r * tint_.r), math::Clamp01(color_.g * tint_.g), math::Clamp01(color_.b * tint_.b),
          math::Clamp01(color_.a * tint_.a)};
}

void Graphic::Reflect(FieldSink& f) {
  f.Field("color", color_);
  f.Field("raycastTarget", raycastTarget_);
}

}  // namespace sundae
