#pragma once
// One animation on the tween timeline: a property driven from its start value to an end value,
// a shake, or a sequence of other tweens. Game code never sees this class; it keeps a `Tween`
// handle, and the `Tweens` service steps every free-standing tween once per frame.
//
// Timeline of a tween: its delay, then `loops` cycles of `CycleDuration()` seconds each (a
// yoyo loop plays every second cycle backwards). Time is only ever handed in: `Advance(dt)`
// consumes what the tween needs and returns what is left once it completes, so the next part
// of a chain can use the remainder; `GoTo(t)` renders any moment of the timeline (sequences
// use it to drive the tweens inside them).
#include <functional>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/tween/Ease.h"

namespace sundae {

enum class LoopType {
  Restart,  // every cycle plays forward from the start value
  Yoyo,     // forward, then backward, and again
};

class TweenCore {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings
  void SetEase(Ease ease) { ease_ = ease; }
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  // loops: number of cycles, -1 (any negative) for no end, 0 counts as 1.
  void SetLoops(int loops, LoopType type);
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  // The object whose destruction ends this tween silently; also what Kill-by-object matches.
  void SetTarget(Ref<GameObject> target) { target_ = std::move(target); }
  Ease ease() const { return ease_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }

  // ---- timeline
  // Length of one cycle in seconds.
  virtual double CycleDuration() const = 0;
  // Delay plus every cycle; infinite for endless loops.
  double TotalDuration() const;
  // Free-standing tweens: moves on by dt. Returns the time left over once the tween has
  // completed in this call (its completion callback has then run), 0 otherwise.
  float Advance(float dt);
  // Renders the moment `time` seconds after the tween's start (delay included), passing every
  // loop boundary on the way. `jump` moves without firing the callbacks placed in between.
  void GoTo(double time, bool jump);

  // ---- ending
  // Jumps to the final state (the end of the current cycle for endless loops) and completes.
  void Complete();
  // Stops where it is; no completion call.
  void Kill() { killed_ = true; }
  bool killed() const { return killed_; }
  bool completed() const { return completed_; }
  // Neither completed nor killed: still waiting or running.
  bool active() const { return !killed_ && !completed_; }

  // ---- targets
  // False once a target this tween drives has been destroyed.
  virtual bool TargetsAlive() const;
  // True when this tween (or a tween inside it) drives `object`.
  virtual bool Targets(const GameObject& object) const;
  // Lets go of every handle, getter, setter and callback (the tween is over). Never called
  // while the tween is being stepped.
  virtual void ReleaseRefs();

  // ---- sequences
  bool nested() const { return nested_; }
  void MarkNested() { nested_ = true; }
  // Has the tween been handed any time yet?
  bool touched() const { return touched_; }
  virtual bool Contains(const TweenCore* other) const { return other == this; }

 protected:
  // Reads the start values; runs once, when the delay is over.
  virtual void Begin() = 0;
  // Shows the state at eased progress k (0 at the start value, 1 at the end value; back and
  // elastic curves go beyond). `position` is the uneased time into the cycle, in seconds, for
  // timelines that place things at times. `jump`: see GoTo.
  virtual void Apply(float k, double position, bool jump) = 0;
  bool TargetAlive() const { return !target_.Raw() || static_cast<bool>(target_); }
  const Ref<GameObject>& target() const { return target_; }

 private:
  void Render(double within, long cycle, bool jump);
  void FireComplete();

  Ease ease_ = kDefaultEase;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::function<void()> onComplete_;
  Ref<GameObject> target_;

  double elapsed_ = 0;  // time handed to Advance, delay included
  long cycle_ = 0;      // the cycle last rendered
  bool begun_ = false;
  bool atEnd_ = false;  // rendered at its very end (the completion call has run)
  bool touched_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

}  // namespace sundae
