#pragma once
// Draws what the local ad provider shows over the game: its banner strip and its full-screen
// advert (a panel with the kind of advert, the countdown in a ring that empties, and a close
// button), laid out by AdLayout. Nothing is drawn for another ad service. While the game is
// paused the advert stays as it is and its hint line says so, instead of a pause panel over it.
#include <string>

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
  // `pausedLine`: what to tell the player while the game is paused (empty: not paused).
  void Draw(World& world, const Viewport& viewport, const std::string& pausedLine);
  // Whether a full-screen advert covers the game now.
  static bool Covers(World& world);

 private:
  UiPainter& painter_;
  UiPass& labels_;
};

}  // namespace sundae::render
