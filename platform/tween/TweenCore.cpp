#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace sundae {

namespace {
constexpr double kReach = 1e-6;
}

void TweenCore::SetLoops(int loops, LoopType type) {
  if (loops < 0 && nested_) {
    Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
    loops = 1;
  }
  loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  loopType_ = type;
}

double TweenCore::TotalDuration() const {
  if (loops_ < 0 && CycleDuration() > 0) return std::numeric_limits<double>::infinity();
  return delay_ + CycleDuration() * (loops_ < 0 ? 1 : loops_);
}

float TweenCore::Advance(float dt) {
  if (!active()) return 0;
  elapsed_ += dt > 0 ? dt : 0;
  GoTo(elapsed_, false);
  if (killed_) return 0;
  if (!atEnd_) return 0;
  completed_ = true;
  const double left = elapsed_ - TotalDuration();
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

void TweenCore::GoTo(double time, bool jump) {
  if (killed_) return;
  touched_ = true;
  if (time < delay_) {
    // Before the start (a sequence playing backwards): show the start value again.
    if (begun_) {
      while (cycle_ > 0 && !killed_) {
        Render(0, cycle_, jump);
        --cycle_;
        if (loopType_ == LoopType::Restart) Render(CycleDuration(), cycle_, true);
      }
      Render(0, 0, jump);
    }
    atEnd_ = false;
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    if (killed_) return;
  }

  const double cycleLength = CycleDuration();
  const double local = time - delay_;
  long target;
  double within;
  bool finished;
  if (cycleLength <= 0) {
    // Nothing to spread over time: the end state at once, whatever the loops.
    target = 0;
    within = 0;
    finished = true;
  } else {
    const double total = loops_ < 0 ? std::numeric_limits<double>::infinity() : cycleLength * loops_;
    // Within a microsecond counts as the end, so frame steps that add up to a hair below the
    // duration in single precision do not cost an extra frame.
    finished = local >= total - kReach;
    if (finished) {
      target = loops_ - 1;
      within = cycleLength;
    } else {
      target = static_cast<long>(std::floor(local / cycleLength));
      within = local - static_cast<double>(target) * cycleLength;
    }
  }

  // Pass every loop boundary in between, so sequences see each cycle's callbacks.
  while (cycle_ < target && !killed_) {
    Render(cycleLength, cycle_, jump);
    ++cycle_;
    if (loopType_ == LoopType::Restart) Render(0, cycle_, true);
  }
  while (cycle_ > target && !killed_) {
    Render(0, cycle_, jump);
    --cycle_;
    if (loopType_ == LoopType::Restart) Render(cycleLength, cycle_, true);
  }
  if (killed_) return;
  Render(within, cycle_, jump);
  if (killed_) return;

  if (finished) {
    if (!atEnd_) {
      atEnd_ = true;
      FireComplete();
    }
  } else {
    atEnd_ = false;
  }
}

void TweenCore::Render(double within, long cycle, bool jump) {
  const double cycleLength = CycleDuration();
  if (cycleLength <= 0) {
    Apply(1, 0, jump);
    return;
  }
  const bool backward = loopType_ == LoopType::Yoyo && (cycle % 2) != 0;
  const double position = backward ? cycleLength - within : within;
  Apply(EaseValue(ease_, static_cast<float>(position / cycleLength)), position, jump);
}

void TweenCore::FireComplete() {
  if (!onComplete_) return;
  auto fn = onComplete_;  // the callback may replace or clear its own tween's settings
  fn();
}

void TweenCore::Complete() {
  if (!active()) return;
  if (!begun_) {
    begun_ = true;
    touched_ = true;
    Begin();
    if (killed_) return;
  }
  if (loops_ < 0) {
    Render(CycleDuration(), cycle_, false);
    if (killed_) return;
    atEnd_ = true;
    FireComplete();
  } else {
    GoTo(TotalDuration(), false);
  }
  if (!killed_) completed_ = true;
}

bool TweenCore::TargetsAlive() const { return TargetAlive(); }

bool TweenCore::Targets(const GameObject& object) const { return target_.Raw() == &object; }

void TweenCore::ReleaseRefs() {
  onComplete_ = nullptr;
  target_ = nullptr;
}

}  // namespace sundae
