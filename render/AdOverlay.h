#pragma once
// Draws what the local ad provider shows over the game: its banner strip and its full-screen
// advert (a panel with the kind of advert, the countdown and a close button), laid out by
// AdLayout. Nothing is drawn for another ad service.
#include "render/Viewport.h"

namespace sundae {
class World;
}

namespace sundae::render {

class UiPainter;
class UiPass;

class AdOverlay {
 public:
  AdOverlay(UiPainter& painter, UiPass& labels) : painter_(painter), labels_(labels) {}
  void Draw(World& world, const Viewport& viewport);

 private:
  UiPainter& painter_;
  UiPass& labels_;
};

}  // namespace sundae::render
