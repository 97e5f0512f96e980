#pragma once
// Reads a screen of the game as a new player would, from what the window really draws, and
// lists what would stop them reading it:
//   - a label whose text does not show (drawn in nearly the colour behind it), runs out of its
//     own rectangle, or straddles the edge of a picture drawn under it (a pill, a card);
//   - a label whose colour has a contrast below 4.5 : 1 against what is drawn behind it
//     (the relative-luminance ratio of text against its background, for most of its pixels);
//   - a button a player can press that lies under the advert banner's strip;
//   - a label or a button a player can press outside the screen's safe area (under a notch or
//     a home bar);
//   - a button a player can press whose centre another element takes (pressed where a player
//     aims, the press goes elsewhere);
//   - with minimum sizes set, a label drawn smaller than the smallest caption or a button
//     smaller than the smallest touch target, in screen pixels.
// Each label is found by drawing the screen with and without it: the pixels that change are
// its text, and the picture without it is what lies behind.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "render/Viewport.h"

namespace sundae {
class GameObject;
class World;
namespace render {
class Renderer;
}
}  // namespace sundae

namespace sundae::test {

// A box in screen pixels, origin bottom-left: (min x, min y, max x, max y).
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  Vec2 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

// WCAG's contrast ratio of two colours (0..1 channels): 1 for equal ones, 21 for black on white.
float ContrastRatio(Vec3 a, Vec3 b);

class ScreenReader {
 public:
  ScreenReader(World& world, render::Renderer& renderer, const render::Viewport& viewport);

  // Every fault of the screen as it stands, one line each naming the element; empty when the
  // screen reads well.
  std::vector<std::string> Faults();
  // The smallest caption (font size) and touch target (either side) that a screen may show, in
  // screen pixels; 0 checks none.
  void SetMinimumSizes(float captionPixels, float targetPixels) {
    minCaption_ = captionPixels;
    minTarget_ = targetPixels;
  }
  // How many labels the last Faults() looked at.
  int labelsRead() const { return labelsRead_; }

 private:
  World& world_;
  render::Renderer& renderer_;
  render::Viewport viewport_;
  int labelsRead_ = 0;
  float minCaption_ = 0, minTarget_ = 0;
};

// Where an element of a screen canvas lies on the screen (its rectangle's bounding box).
PixelBox ScreenBoxOf(const GameObject& obj);

}  // namespace sundae::test
