#include "platform/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace sundae {

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input: no touch " + std::to_string(index) + " (" + std::to_string(touchCount()) + " down)");
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Ended;
    return none;
  }
  return touches_[static_cast<size_t>(index)];
}

void Input::Press(int fingerId, Vec2 screenPosition) {
  if (!IsHeld(fingerId)) held_.push_back(fingerId);
  Queue(WriteKind::Press, fingerId, screenPosition, true);
}

void Input::Move(int fingerId, Vec2 screenPosition) { Queue(WriteKind::Move, fingerId, screenPosition, true); }

void Input::Release(int fingerId) {
  std::erase(held_, fingerId);
  Queue(WriteKind::Release, fingerId, {}, false);
}

void Input::Release(int fingerId, Vec2 screenPosition) {
  std::erase(held_, fingerId);
  Queue(WriteKind::Release, fingerId, screenPosition, true);
}

void Input::Cancel(int fingerId) {
  std::erase(held_, fingerId);
  Queue(WriteKind::Cancel, fingerId, {}, false);
}

void Input::CancelAll() {
  auto fingers = held_;
  for (int id : fingers) Cancel(id);
}

bool Input::IsHeld(int fingerId) const { return std::find(held_.begin(), held_.end(), fingerId) != held_.end(); }

void Input::Queue(WriteKind kind, int fingerId, Vec2 position, bool hasPosition) {
  if (kind == WriteKind::Move) {
    // Only the latest position between two frames matters: merge with a move still waiting.
    for (size_t i = pending_.size(); i-- > 0;) {
      if (pending_[i].fingerId != fingerId) continue;
      if (pending_[i].kind == WriteKind::Move) {
        pending_[i].position = position;
        return;
      }
      break;
    }
  }
  pending_.push_back({kind, fingerId, position, hasPosition});
}

Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::OnPhase(FramePhase phase, float) {
  if (phase == FramePhase::FrameBegin) Advance();
}

void Input::Advance() {
  // Touches that ended last frame are gone now.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });

  // Stationary stands for "carried over, not yet decided" until the writes are applied.
  std::vector<Vec2> previous;
  previous.reserve(touches_.size());
  for (Touch& t : touches_) {
    previous.push_back(t.position);
    t.phase = TouchPhase::Stationary;
  }
  const size_t carried = touches_.size();

  // Apply the writes in order; a finger that changed phase this frame takes no more writes
  // until the next frame, so a quick tap still shows Began and then Ended.
  std::vector<Write> later;
  std::vector<int> settled;
  for (const Write& w : pending_) {
    if (std::find(settled.begin(), settled.end(), w.fingerId) != settled.end()) {
      later.push_back(w);
      continue;
    }
    Touch* t = Find(w.fingerId);
    switch (w.kind) {
      case WriteKind::Press:
        if (t) {
          t->position = w.position;  // pressed again while down: just a move
        } else {
          touches_.push_back({w.fingerId, w.position, {0, 0}, TouchPhase::Began});
          settled.push_back(w.fingerId);
        }
        break;
      case WriteKind::Move:
        if (t) t->position = w.position;
        break;
      case WriteKind::Release:
      case WriteKind::Cancel:
        if (t) {
          if (w.hasPosition) t->position = w.position;
          t->phase = w.kind == WriteKind::Release ? TouchPhase::Ended : TouchPhase::Cancelled;
          settled.push_back(w.fingerId);
        }
        break;
    }
  }
  pending_ = std::move(later);

  for (size_t i = 0; i < carried; ++i) {
    Touch& t = touches_[i];
    t.deltaPosition = t.position - previous[i];
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0, 0)) t.phase = TouchPhase::Moved;
  }
}

}  // namespace sundae
