#pragma once
// Runs the window's drawing in the world's Draw slot of the frame (step 9 in World.h), after
// the tweens and late updates and before the end-of-frame routines and destruction, so the
// picture shows each frame exactly as the game left it.
#include <functional>

#include "platform/World.h"

namespace sundae {

class WindowDrawHook : public WorldService {
 public:
  explicit WindowDrawHook(World&) {}
  void Set(std::function<void()> draw) { draw_ = std::move(draw); }
  void OnPhase(FramePhase phase, float) override {
    if (phase == FramePhase::Draw && draw_) draw_();
  }

 private:
  std::function<void()> draw_;
};

}  // namespace sundae
