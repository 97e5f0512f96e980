/*
 * Forwards each building call to the shared SequenceTween, which checks it and logs any refusal.
 * The calls return this handle even when nothing was added, so a chain carries on past a refused
 * step.
 */
#include "platform/tween/Sequence.h"

#include "platform/Log.h"

namespace sundae {

namespace {
// Guards a default-made handle, which has no sequence behind it.
bool Usable(const std::shared_ptr<SequenceTween>& s) {
  if (s) return true;
  Log::Error("Tween sequence: the handle is empty (make it with Tweens::CreateSequence)");
  return false;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (Usable(sequence_)) sequence_->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (Usable(sequence_)) sequence_->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  // A negative time is placed at 0.
  if (Usable(sequence_)) sequence_->Insert(seconds, tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A negative pause adds nothing.
  if (Usable(sequence_)) sequence_->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Usable(sequence_)) sequence_->AppendCallback(std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (Usable(sequence_)) sequence_->InsertCallback(seconds, std::move(fn));
  return *this;
}

}  // namespace sundae
