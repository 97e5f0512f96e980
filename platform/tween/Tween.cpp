/*
 * Passes each call on to the shared core while that is active; the setters return the handle
 * itself, so calls can be chained.
 */
#include "platform/tween/Tween.h"

namespace sundae {

Tween& Tween::SetEase(Ease ease) {
  if (IsActive()) core_->SetEase(ease);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (IsActive()) core_->SetDelay(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (IsActive()) core_->SetLoops(loops, type);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (IsActive()) core_->SetOnComplete(std::move(fn));
  return *this;
}

Tween& Tween::SetTarget(GameObject& target) {
  if (IsActive()) core_->SetTarget(target.Self());
  return *this;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  // Complete() marks the core completed unless something kills it on the way; Kill() never does.
  if (complete)
    core_->Complete();
  else
    core_->Kill();
}

}  // namespace sundae
