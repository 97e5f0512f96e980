#pragma once
// Turns the window's mouse and touch events into the world's touches (platform/input/Input):
// the left mouse button is finger 0, each touch finger gets the smallest free id from 1 up.
// SDL also reports every touch as a mouse event and every mouse press as a touch; those
// copies are ignored, so each press counts once.
//
// Positions go from window points to the game's screen pixels (origin bottom-left of the
// game's viewport). A press outside the viewport (on the black bars beside a portrait game in a
// wide window) counts at its own point out there, where no button lies, so a drag anywhere
// steers; a finger that slides out of the viewport goes on moving the same way.
//
// While the ad provider shows a full-screen advert, presses go to the advert instead: its
// close button closes it, anywhere else is a tap on the advert; fingers that were down when it
// appeared are cancelled.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "render/Viewport.h"

union SDL_Event;

namespace sundae {

class Input;
class LocalAdProvider;
class World;

class SdlPointerInput {
 public:
  static constexpr int kMouseFinger = 0;

  explicit SdlPointerInput(World& world);

  // The window's current sizes and the game's viewport in the drawable.
  void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                   const render::Viewport& viewport);
  // Handles a mouse or touch event; false for any other event.
  bool Handle(const SDL_Event& event);
  // Lets go of every finger (the window lost focus or the game paused).
  void CancelAll();
  // Called once per frame before the world steps: cancels held fingers when an advert appears.
  void BeforeFrame();

  // A window point in game screen pixels; false when it lies outside the viewport.
  bool ToGame(float windowX, float windowY, Vec2& game) const;

 private:
  struct Finger {
    int64_t sdlFinger;
    int id;
  };
  void Down(int id, float windowX, float windowY);
  void Motion(int id, float windowX, float windowY);
  void Up(int id, float windowX, float windowY);
  Vec2 Unclamped(float windowX, float windowY) const;
  int FingerFor(int64_t sdlFinger, bool create);
  void ReleaseFinger(int64_t sdlFinger);
  LocalAdProvider* Ads() const;

  World& world_;
  Input& input_;
  float toDrawableX_ = 1, toDrawableY_ = 1;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int drawableHeight_ = 0;
  render::Viewport viewport_;
  std::vector<Finger> fingers_;
  bool advertShowing_ = false;
};

}  // namespace sundae
