#pragma once
// A rectangle of the window's drawable in pixels, origin bottom-left (as GL and the game's
// screen points count).
namespace sundae::render {

struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(float px, float py) const {
    return px >= static_cast<float>(x) && py >= static_cast<float>(y) && px < static_cast<float>(x + width) &&
           py < static_cast<float>(y + height);
  }
  bool operator==(const Viewport&) const = default;
};

}  // namespace sundae::render
