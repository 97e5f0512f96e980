#pragma once
// Base of the visible screen elements (images and text labels): a colour and whether the
// element catches presses.
//
// Colours are kept as set, even beyond 0..1 (a fade may overshoot on purpose); what is shown
// is clamped, see displayColor(). A button tints its target graphic through tint(), which is
// run-time state and never part of the content.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class FieldSink;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // Whether a press on this element is caught by it (and handed to the button it belongs
  // to) instead of passing through to what lies below.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  // Colour times tint, each channel clamped to 0..1: what the renderer shows.
  Color displayColor() const;

  void Reflect(FieldSink& f) override;

 protected:
  explicit Graphic(bool raycastTargetByDefault) : raycastTarget_(raycastTargetByDefault) {}

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_;
  Color tint_{1, 1, 1, 1};
};

}  // namespace sundae
