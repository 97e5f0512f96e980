#pragma once
// A tween of one value reached through a getter and a setter: a position, one axis of it, a
// scale, a colour, an alpha, a field of view, a number shown in a label. The getter is read
// once, when the tween starts running (after its delay); the setter is called every frame.
#include <functional>

#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenValue.h"

namespace sundae {

template <class T>
class PropertyTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  PropertyTween(Getter get, Setter set, const T& end, float duration)
      : get_(std::move(get)), set_(std::move(set)), end_(end), duration_(duration > 0 ? duration : 0) {}

  double CycleDuration() const override { return duration_; }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

  void ReleaseRefs() override {
    TweenCore::ReleaseRefs();
    get_ = nullptr;
    set_ = nullptr;
  }

 protected:
  void Begin() override {
    if (TargetAlive() && get_) start_ = get_();
  }
  void Apply(float k, double, bool) override {
    if (TargetAlive() && set_) set_(BlendTweenValue(start_, end_, k));
  }

 private:
  Getter get_;
  Setter set_;
  T start_{};
  T end_;
  float duration_;
};

}  // namespace sundae
