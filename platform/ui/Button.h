#pragma once
// A pressable screen element. onClick runs its press listeners when the button is pressed
// while it is active, enabled and interactable; otherwise a press does nothing.
//
// A finger presses a button by going down and coming up again over it (see UiInput); code
// and tests press it with Press() or PressButton(). The button tints its target graphic (the
// graphic on its own object when none is set) by its state: normal, pressed or disabled
// (not interactable).
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace sundae {

class FieldSink;
class Graphic;

class Button : public Component {
 public:
  Event<> onClick;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Whether a press would reach the listeners now.
  bool IsPressable() const;
  // Raises onClick when pressable; true when it did.
  bool Press();

  // A finger is down on the button (set by UiInput; only changes the tint).
  bool held() const { return held_; }
  void SetHeld(bool on);

  const Ref<Graphic>& targetGraphic() const { return targetGraphic_; }
  void SetTargetGraphic(Ref<Graphic> g);
  // The tint the target graphic gets in the current state.
  Color CurrentTint() const;
  const Color& normalColor() const { return normalColor_; }
  const Color& pressedColor() const { return pressedColor_; }
  const Color& disabledColor() const { return disabledColor_; }

  void Reflect(FieldSink& f) override;

 protected:
  // Finds the target graphic when the content names none, and applies the tint.
  void Awake() override;
  void OnEnable() override;
  // A disabled button shows its graphic untinted.
  void OnDisable() override;
  // Lets go of the target graphic so a destroyed button does not keep objects in memory.
  void OnDestroy() override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool held_ = false;
  Ref<Graphic> targetGraphic_;
  Color normalColor_{1, 1, 1, 1};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace sundae
