#include "platform/tween/SequenceTween.h"

#include <algorithm>

#include "platform/Log.h"

namespace sundae {

SequenceTween::SequenceTween() {
  // The tweens inside carry their own ease; the sequence's own time runs evenly.
  SetEase(Ease::Linear);
}

bool SequenceTween::CanChange(const char* what) const {
  if (touched()) {
    Log::Error(std::string("Tween sequence: cannot ") + what + " once the sequence has started");
    return false;
  }
  if (!active()) {
    Log::Error(std::string("Tween sequence: cannot ") + what + " after it was killed or completed");
    return false;
  }
  return true;
}

bool SequenceTween::Place(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!CanChange("add a tween")) return false;
  if (!tween) {
    Log::Error("Tween sequence: cannot add an empty tween handle");
    return false;
  }
  if (tween->Contains(this)) {
    Log::Error("Tween sequence: cannot add a sequence to itself");
    return false;
  }
  if (tween->nested()) {
    Log::Error("Tween sequence: the tween already belongs to a sequence");
    return false;
  }
  if (tween->touched() || !tween->active()) {
    Log::Error("Tween sequence: cannot add a tween that has already run, completed or been killed");
    return false;
  }
  tween->MarkNested();
  if (tween->loops() < 0) {
    Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
    tween->SetLoops(1, LoopType::Restart);
  }
  items_.push_back({std::max(0.0, at), tween, nullptr});
  end_ = std::max(end_, EndOf(items_.back()));
  return true;
}

bool SequenceTween::Append(const std::shared_ptr<TweenCore>& tween) {
  const double at = end_;
  if (!Place(at, tween)) return false;
  lastStart_ = at;
  return true;
}

bool SequenceTween::Join(const std::shared_ptr<TweenCore>& tween) { return Place(lastStart_, tween); }

bool SequenceTween::Insert(double at, const std::shared_ptr<TweenCore>& tween) { return Place(at, tween); }

bool SequenceTween::AppendInterval(double seconds) {
  if (!CanChange("add an interval")) return false;
  end_ += std::max(0.0, seconds);
  return true;
}

bool SequenceTween::AppendCallback(std::function<void()> fn) { return InsertCallback(end_, std::move(fn)); }

bool SequenceTween::InsertCallback(double at, std::function<void()> fn) {
  if (!CanChange("add a callback")) return false;
  at = std::max(0.0, at);
  items_.push_back({at, nullptr, std::move(fn)});
  end_ = std::max(end_, at);
  return true;
}

double SequenceTween::EndOf(const Item& item) const {
  return item.tween ? item.at + item.tween->TotalDuration() : item.at;
}

void SequenceTween::Begin() {
  // Settings of the tweens inside may have changed since they were placed.
  for (const Item& item : items_) end_ = std::max(end_, EndOf(item));
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceTween::Apply(float k, double position, bool jump) {
  // With its own time running evenly the sequence goes to the exact position; an eased
  // sequence goes to the eased share of its length (kept within it).
  double to = ease() == Ease::Linear ? position : std::clamp(static_cast<double>(k), 0.0, 1.0) * end_;
  if (k >= 1) to = end_;
  to = std::clamp(to, 0.0, end_);
  const double from = position_;
  const bool fromStart = fresh_;
  fresh_ = false;
  position_ = to;
  // A callback counts as reached within a microsecond of its time, so frame steps that add up
  // to a hair below it (0.2 s three times in single precision) still reach it.
  constexpr double kReach = 1e-6;
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !killed(); ++i) {
      Item& item = items_[i];
      if (item.tween) {
        if (item.at <= to && EndOf(item) >= from) item.tween->GoTo(to - item.at, jump);
      } else if (!jump && item.at <= to + kReach && (item.at > from + kReach || (fromStart && item.at >= from))) {
        auto fn = item.callback;
        fn();
      }
    }
  } else {
    for (size_t i = items_.size(); i-- > 0 && !killed();) {
      Item& item = items_[i];
      if (item.tween) {
        if (item.at <= from && EndOf(item) >= to) item.tween->GoTo(to - item.at, jump);
      } else if (!jump && item.at < from - kReach && item.at >= to - kReach) {
        auto fn = item.callback;
        fn();
      }
    }
  }
  // Jumping back to the start (a restarting loop) makes the callbacks at the start due again.
  if (jump && to <= 0) fresh_ = true;
}

bool SequenceTween::TargetsAlive() const {
  if (!TweenCore::TargetsAlive()) return false;
  for (const Item& item : items_)
    if (item.tween && !item.tween->TargetsAlive()) return false;
  return true;
}

bool SequenceTween::Targets(const GameObject& object) const {
  if (TweenCore::Targets(object)) return true;
  for (const Item& item : items_)
    if (item.tween && item.tween->Targets(object)) return true;
  return false;
}

bool SequenceTween::Contains(const TweenCore* other) const {
  if (other == this) return true;
  for (const Item& item : items_)
    if (item.tween && item.tween->Contains(other)) return true;
  return false;
}

void SequenceTween::ReleaseRefs() {
  TweenCore::ReleaseRefs();
  for (Item& item : items_)
    if (item.tween) item.tween->ReleaseRefs();
  items_.clear();
}

}  // namespace sundae
