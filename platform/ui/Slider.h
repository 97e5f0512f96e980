#pragma once
// A value between a minimum and a maximum, shown as a fill and a handle that the slider
// lays out itself: the fill rectangle's anchors span from the start to the value and the
// handle rectangle's anchors sit at the value, along the slider's direction. The renderer
// only draws those rectangles.
//
// The value is always kept within the range (a range given the wrong way round is taken
// between its two ends) and, with wholeNumbers, rounded to a whole number. Setting a value
// that differs from the current one raises onValueChanged with the new value.
#include "platform/Component.h"
#include "platform/Event.h"

namespace sundae {

class FieldSink;
class UiRect;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Component {
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing the range brings the value back into it (and notifies when it moves).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  // Where the value lies in the range, 0 at the minimum and 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  const Ref<UiRect>& fillRect() const { return fillRect_; }
  void SetFillRect(Ref<UiRect> r);
  const Ref<UiRect>& handleRect() const { return handleRect_; }
  void SetHandleRect(Ref<UiRect> r);

  void Reflect(FieldSink& f) override;

 protected:
  // Brings the value from the content into range and lays out fill and handle.
  void Awake() override;
  // Lets go of the fill and handle rectangles.
  void OnDestroy() override;

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void UpdateVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<UiRect> fillRect_;
  Ref<UiRect> handleRect_;
};

}  // namespace sundae
