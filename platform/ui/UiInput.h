#pragma once
// Turns touches into button presses, as a player presses: a finger that goes down on a
// button and comes up over the same button presses it once; a finger that comes up
// elsewhere, or is cancelled, presses nothing. While the finger is down the button shows
// its pressed tint. Every finger presses on its own.
//
// Presses are handled once per frame, after the frame's first-frame calls (so buttons that
// appear with a scene already have their listeners) and before the per-frame calls; that is
// the Physics slot of the frame (see World.h). The first canvas of a world brings this
// service up.
#include <vector>

#include "platform/Handle.h"
#include "platform/World.h"

namespace sundae {

class Button;

class UiInput : public WorldService {
 public:
  explicit UiInput(World& world);

  void OnPhase(FramePhase phase, float dt) override;
  // Forgets buttons of objects that leave the world.
  void OnObjectSwept(GameObject& obj) override;

 private:
  struct Held {
    int fingerId;
    Ref<Button> button;
  };
  void Process();

  World& world_;
  std::vector<Held> held_;
};

}  // namespace sundae
