#pragma once
// A handle to a tween sequence: tweens, pauses and callbacks placed one after the other (or
// side by side), played as one tween that can loop, be killed and call back on completion.
//
//   Sequence s = tweens.CreateSequence();
//   s.Append(tweens.LocalMoveY(slot, y + 0.1f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
//
// A sequence is built before it starts: additions after its first frame are refused (logged).
// A tween placed in it leaves the free-running tweens and plays only as part of it.
#include <functional>
#include <memory>

#include "platform/tween/SequenceTween.h"
#include "platform/tween/Tween.h"

namespace sundae {

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceTween> core) : Tween(core), sequence_(std::move(core)) {}

  // Places the tween at the current end.
  Sequence& Append(const Tween& tween);
  // Places the tween to start together with the one appended last.
  Sequence& Join(const Tween& tween);
  // Places the tween at `seconds` from the sequence's start.
  Sequence& Insert(float seconds, const Tween& tween);
  // A pause at the current end.
  Sequence& AppendInterval(float seconds);
  // A call at the current end, or at `seconds` from the start.
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

  // Length of one cycle, as placed so far.
  float Duration() const { return sequence_ ? static_cast<float>(sequence_->CycleDuration()) : 0.0f; }

 private:
  std::shared_ptr<SequenceTween> sequence_;
};

}  // namespace sundae
