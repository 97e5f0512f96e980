/*
 * Keeps the target graphic's tint in step with three inputs: the interactable flag, the held flag
 * and whether the component is active and enabled. Code that changes one of them, or the graphic
 * itself, updates its field first and then sends the resulting colour to the graphic. Press does
 * not look at the held flag, so a press works without a finger being down.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/Graphic.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Button)

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Dropping the hold means that switching interactable back on shows the normal colour, not the
  // pressed one.
  if (!on) held_ = false;
  ApplyTint();
}

bool Button::IsPressable() const { return interactable_ && isActiveAndEnabled(); }

bool Button::Press() {
  if (!IsPressable()) return false;
  onClick.Raise();
  return true;
}

void Button::SetHeld(bool on) {
  held_ = on;
  ApplyTint();
}

void Button::SetTargetGraphic(Ref<Graphic> g) {
  // The old graphic gets the normal colour back before it is let go, because this button will no
  // longer reset a pressed or disabled tint on it.
  if (targetGraphic_.Get() && targetGraphic_.Get() != g.Get()) targetGraphic_->SetTint(normalColor_);
  targetGraphic_ = std::move(g);
  ApplyTint();
}

Color Button::CurrentTint() const {
  if (!interactable_) return disabledColor_;
  return held_ ? pressedColor_ : normalColor_;
}

void Button::ApplyTint() {
  if (Graphic* g = targetGraphic_.Get()) g->SetTint(isActiveAndEnabled() ? CurrentTint() : normalColor_);
}

void Button::Awake() {
  if (!targetGraphic_.Get()) targetGraphic_ = gameObject()->GetComponent<Graphic>();
  ApplyTint();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  held_ = false;
  if (Graphic* g = targetGraphic_.Get()) g->SetTint(normalColor_);
}

void Button::OnDestroy() { targetGraphic_ = nullptr; }

void Button::Reflect(FieldSink& f) {
  f.Field("interactable", interactable_);
  f.Field("targetGraphic", targetGraphic_);
  f.Field("normalColor", normalColor_);
  f.Field("pressedColor", pressedColor_);
  f.Field("disabledColor", disabledColor_);
}

}  // namespace sundae
