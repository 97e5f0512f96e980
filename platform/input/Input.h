#pragma once
// Touch input of the world.
//
// Reader side (game code): touchCount() and GetTouch(i), in the order the fingers went down,
// so GetTouch(0) is the finger that has been down longest.
//
// Writer side (the window backend, the autoplay bot, tests): Press / Move / Release / Cancel by
// finger id, at any time. What was written is turned into phases at the start of the next
// frame (FramePhase::FrameBegin), so every touch shows each phase for at least one frame:
//   press            -> Began this frame
//   no movement      -> Stationary        movement -> Moved (with its delta)
//   release          -> Ended for one frame, then the touch is gone
// A press and its release written before the same frame still show Began, then Ended one
// frame later; in general one finger changes phase at most once per frame and later writes
// for it wait for the following frame. Moves written between two frames are merged.
#include <vector>

#include "platform/World.h"
#include "platform/input/Touch.h"

namespace sundae {

class Input : public WorldService {
 public:
  explicit Input(World&) {}

  // ---- reader side
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The i-th touch of this frame; an index out of range is a programming error and reads as
  // an ended touch of finger -1 (logged) rather than crashing.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // ---- writer side
  void Press(int fingerId, Vec2 screenPosition);
  void Move(int fingerId, Vec2 screenPosition);
  void Release(int fingerId);
  void Release(int fingerId, Vec2 screenPosition);
  void Cancel(int fingerId);
  // Cancels every finger that is down (the window lost focus).
  void CancelAll();
  // Whether the writer side holds this finger down (its last write was a press or a move).
  bool IsHeld(int fingerId) const;

  // Advances the phases at the start of every frame.
  void OnPhase(FramePhase phase, float dt) override;

 private:
  enum class WriteKind { Press, Move, Release, Cancel };
  struct Write {
    WriteKind kind;
    int fingerId;
    Vec2 position;
    bool hasPosition;
  };

  void Queue(WriteKind kind, int fingerId, Vec2 position, bool hasPosition);
  void Advance();
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;
  std::vector<Write> pending_;
  std::vector<int> held_;  // fingers down as written, in press order
};

}  // namespace sundae
