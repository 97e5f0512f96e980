#pragma once
// A picture on the screen: a sprite (or, without one, a plain rectangle) in a colour, filling
// its rectangle, optionally only partly (a progress bar or a countdown ring).
//
// Fill: with a fill method other than None only the fraction fillAmount (clamped to 0..1)
// of the picture shows, growing from its fill origin:
//   Horizontal  origin 0 left, 1 right
//   Vertical    origin 0 bottom, 1 top
//   Radial360   origin 0 bottom, 1 right, 2 top, 3 left; the slice sweeps from the origin,
//               clockwise unless fillClockwise is off
#include "platform/ui/Graphic.h"

namespace sundae {

class Sprite;

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image : public Graphic {
 public:
  Image() : Graphic(true) {}

  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* s) { sprite_ = s; }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Always within 0..1, whatever was set.
  float fillAmount() const;
  void SetFillAmount(float amount);
  // The origin, brought into the range its fill method knows (0 for None).
  int fillOrigin() const;
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }

  // Keep the sprite's width-to-height ratio inside the rectangle instead of stretching it.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // The size the picture takes inside a rectangle of the given size (centred in it).
  Vec2 DrawnSize(Vec2 rectSize) const;

  void Reflect(FieldSink& f) override;

 private:
  const Sprite* sprite_ = nullptr;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace sundae
