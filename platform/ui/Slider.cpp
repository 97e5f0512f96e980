/*
 * Sends value changes at run time through Set, which rounds and clamps, then updates the visuals
 * and raises the event only if the value moved. The range and whole-number setters store their
 * field first and pass the current value through Set again, so it obeys the new rules. Awake
 * corrects the value directly, without raising the event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/UiRect.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Slider)

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  // Rounding comes before clamping so that it cannot push the value back out of the range.
  if (wholeNumbers_) v = std::round(v);
  return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;  // no meaningful value: keep the current one
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();  // the value may stay while its place in the range moves
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();  // the value may stay while its place in the range moves
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();  // the value may stay while its place in the range moves
}

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (span == 0 || !std::isfinite(span)) return 0;
  // With the range given the wrong way round both differences are negative, so minValue_ still
  // maps to 0: from 10 down to 0, a value of 8 gives -2 / -10 = 0.2.
  return math::Clamp01((value_ - minValue_) / span);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * math::Clamp01(t)); }

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(Ref<UiRect> r) {
  fillRect_ = std::move(r);
  UpdateVisuals();
}

void Slider::SetHandleRect(Ref<UiRect> r) {
  handleRect_ = std::move(r);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float t = normalizedValue();
  if (UiRect* fill = fillRect_.Get()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the anchors along the slider's axis change; the other axis keeps its layout. At t =
    // 0.25 a normal fill spans 0 to 0.25 and a reversed one 0.75 to 1.
    lo[axis] = reversed ? 1 - t : 0;
    hi[axis] = reversed ? 1 : t;
    fill->SetAnchors(lo, hi);
  }
  if (UiRect* handle = handleRect_.Get()) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1 - t : t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::Awake() {
  // Clamping does not remove a NaN, so it is replaced by the lower end of the range first.
  if (std::isnan(value_)) value_ = std::min(minValue_, maxValue_);
  value_ = Clamped(value_);
  UpdateVisuals();
}

void Slider::OnDestroy() {
  fillRect_ = nullptr;
  handleRect_ = nullptr;
}

void Slider::Reflect(FieldSink& f) {
  f.Field("minValue", minValue_);
  f.Field("maxValue", maxValue_);
  f.Field("value", value_);
  f.Field("wholeNumbers", wholeNumbers_);
  f.Field("interactable", interactable_);
  f.Field("direction", direction_);
  f.Field("fillRect", fillRect_);
  f.Field("handleRect", handleRect_);
}

}  // namespace sundae
