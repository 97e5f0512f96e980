#pragma once
// A timeline of tweens and callbacks placed at times of their own. Playing forward, every
// tween inside is driven to the sequence's position in order of its start time, so a tween
// that follows another starts from where that one ended and receives exactly the time left
// over. Playing backward (a yoyo loop) they are driven in the reverse order.
//
// A tween inside a sequence reads its start values when the sequence first reaches it and
// keeps them for every later loop. The sequence dies silently as soon as any tween inside it
// has lost its target object.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace sundae {

class SequenceTween final : public TweenCore {
 public:
  SequenceTween();

  // Each returns false (and logs why) when the tween cannot be placed.
  bool Append(const std::shared_ptr<TweenCore>& tween);
  // Starts together with the tween appended last.
  bool Join(const std::shared_ptr<TweenCore>& tween);
  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
  bool AppendInterval(double seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(double at, std::function<void()> fn);

  double CycleDuration() const override { return end_; }

  bool TargetsAlive() const override;
  bool Targets(const GameObject& object) const override;
  bool Contains(const TweenCore* other) const override;
  void ReleaseRefs() override;

 protected:
  void Begin() override;
  void Apply(float k, double position, bool jump) override;

 private:
  struct Item {
    double at;
    std::shared_ptr<TweenCore> tween;  // either a tween …
    std::function<void()> callback;    // … or a callback
  };
  bool CanChange(const char* what) const;
  bool Place(double at, const std::shared_ptr<TweenCore>& tween);
  double EndOf(const Item& item) const;

  std::vector<Item> items_;
  double end_ = 0;        // length of the timeline so far
  double lastStart_ = 0;  // where the tween appended last starts (for Join)
  double position_ = 0;   // the position last rendered
  bool fresh_ = true;     // nothing rendered since the start: callbacks at the start are due
};

}  // namespace sundae
