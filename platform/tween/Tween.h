#pragma once
// What game code keeps of a running tween. Every call on an empty handle, or on a tween that
// has completed or been killed, does nothing, so a field can be killed "when there is one"
// without a test.
//
//   tweens.LocalMove(piece, Vec3(0, y, 0), 0.1f).OnComplete([&] { ... });
//   m_idle.Kill();
#include <functional>
#include <memory>

#include "platform/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace sundae {

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // Waits this long before it starts; its start value is read when the wait is over.
  Tween& SetDelay(float seconds);
  // loops: number of cycles, -1 for no end; Yoyo plays every second cycle backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs once when the tween completes (not when it is killed or its target is destroyed).
  Tween& OnComplete(std::function<void()> fn);
  // Ties the tween to an object: it dies silently with it, and Kill-by-object finds it.
  // Tweens of a transform are tied to their object already.
  Tween& SetTarget(GameObject& target);

  // Stops where it is, without the completion call; with `complete`, first jumps to the end
  // value and makes the completion call.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // Waiting for its delay or running.
  bool IsActive() const { return core_ && core_->active(); }
  bool IsComplete() const { return core_ && core_->completed(); }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace sundae
