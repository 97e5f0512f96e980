/*
 * Works out how much of the picture shows and at what size. The fill amount is cleaned on reading
 * as well as on setting, because Reflect hands the raw field to the sink. The fill origin is
 * stored as set and clamped only on reading, so it adapts when the fill method changes later.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/Sprite.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Image)

namespace {
float Fraction(float v) { return std::isfinite(v) ? math::Clamp01(v) : 0.0f; }
}  // namespace

float Image::fillAmount() const { return Fraction(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Fraction(amount); }

int Image::fillOrigin() const {
  int count = 1;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical:
      count = 2;
      break;
    case FillMethod::Radial360:
      count = 4;
      break;
    case FillMethod::None:
      count = 1;
      break;
  }
  return std::clamp(fillOrigin_, 0, count - 1);
}

Vec2 Image::DrawnSize(Vec2 rectSize) const {
  if (!preserveAspect_ || !sprite_ || rectSize.x <= 0 || rectSize.y <= 0) return rectSize;
  const float spriteAspect = sprite_->aspect();
  // A rectangle wider in shape than the sprite is limited by its height: 200×100 with aspect 1
  // gives 100×100. Otherwise the width limits it, so 100×200 also gives 100×100.
  if (rectSize.x / rectSize.y > spriteAspect) return Vec2(rectSize.y * spriteAspect, rectSize.y);
  return Vec2(rectSize.x, rectSize.x / spriteAspect);
}

void Image::Reflect(FieldSink& f) {
  Graphic::Reflect(f);
  f.Field("sprite", sprite_);
  f.Field("fillMethod", fillMethod_);
  f.Field("fillAmount", fillAmount_);
  f.Field("fillOrigin", fillOrigin_);
  f.Field("fillClockwise", fillClockwise_);
  f.Field("preserveAspect", preserveAspect_);
}

}  // namespace sundae
