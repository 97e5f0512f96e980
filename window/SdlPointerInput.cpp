/*
 * Carries mouse and finger events to Input. Handle drops SDL's copies and settles on a finger id
 * and a window point; Down, Motion and Up turn that point into game pixels and pass it on. A press
 * that Down gives to an advert never reaches Input, so the IsHeld checks drop that finger's later
 * motion and release. SetGeometry has to run before the first event and after each change of size,
 * since the conversions use the scales and viewport it stored.
 */
#include "window/SdlPointerInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "render/AdLayout.h"

namespace sundae {

SdlPointerInput::SdlPointerInput(World& world) : world_(world), input_(world.Service<Input>()) {}

void SdlPointerInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                                  const render::Viewport& viewport) {
  // A window 800 points wide with a drawable of 1600 pixels gives 2; a zero size gives 1 instead
  // of a division by zero.
  toDrawableX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
  toDrawableY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  drawableHeight_ = drawableHeight;
  viewport_ = viewport;
}

// The y axis flips here. With a scale of 2, a drawable 1200 high and the viewport at (400, 0), the
// window point (300, 100) becomes 600 across and 1000 up, so (200, 1000) in the game. `game` is
// left untouched when the point is outside.
bool SdlPointerInput::ToGame(float windowX, float windowY, Vec2& game) const {
  const float dx = windowX * toDrawableX_;
  const float dyFromBottom = static_cast<float>(drawableHeight_) - windowY * toDrawableY_;
  if (!viewport_.Contains(dx, dyFromBottom)) return false;
  game = Vec2(dx - static_cast<float>(viewport_.x), dyFromBottom - static_cast<float>(viewport_.y));
  return true;
}

// The same conversion without the bounds check: in that setup window x 100 gives -200.
Vec2 SdlPointerInput::Unclamped(float windowX, float windowY) const {
  const float dx = windowX * toDrawableX_;
  const float dyFromBottom = static_cast<float>(drawableHeight_) - windowY * toDrawableY_;
  return {dx - static_cast<float>(viewport_.x), dyFromBottom - static_cast<float>(viewport_.y)};
}

LocalAdProvider* SdlPointerInput::Ads() const {
  auto* services = world_.FindService<OutsideServices>();
  return services ? services->localAds() : nullptr;
}

int SdlPointerInput::FingerFor(int64_t sdlFinger, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdlFinger == sdlFinger) return f.id;
  if (!create) return -1;
  // With ids 1 and 3 taken the next finger gets 2; 0 is the mouse's.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({sdlFinger, id});
  return id;
}

void SdlPointerInput::ReleaseFinger(int64_t sdlFinger) {
  std::erase_if(fingers_, [sdlFinger](const Finger& f) { return f.sdlFinger == sdlFinger; });
}

bool SdlPointerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Down(kMouseFinger, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      else
        Up(kMouseFinger, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Motion(kMouseFinger, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Finger positions are fractions of the window.
      const float wx = e.tfinger.x * static_cast<float>(windowWidth_);
      const float wy = e.tfinger.y * static_cast<float>(windowHeight_);
      // Only a finger going down gets a new id; a motion or release of an unknown finger yields -1
      // and is dropped.
      const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) {
        Down(id, wx, wy);
      } else if (e.type == SDL_FINGERMOTION) {
        Motion(id, wx, wy);
      } else {
        Up(id, wx, wy);
        ReleaseFinger(e.tfinger.fingerId);
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlPointerInput::Down(int id, float wx, float wy) {
  Vec2 p;
  const bool inside = ToGame(wx, wy, p);
  if (LocalAdProvider* ads = Ads(); ads && ads->showing()) {
    if (!inside) return;
    // Worked out at each press from the current viewport and insets, so the close box tested
    // follows a resize.
    const render::AdLayout layout =
        render::LayoutAds(viewport_, ads->bannerPosition() == AdMediationService::BannerPosition::TopCenter,
                          world_.Service<Screen>().safeInsets());
    if (render::BoxContains(layout.closeButton, p))
      ads->Close();
    else
      ads->Click();
    return;
  }
  // On the bars beside the game the finger still steers: no button lies out there.
  input_.Press(id, inside ? p : Unclamped(wx, wy));
}

void SdlPointerInput::Motion(int id, float wx, float wy) {
  if (!input_.IsHeld(id)) return;
  input_.Move(id, Unclamped(wx, wy));
}

void SdlPointerInput::Up(int id, float wx, float wy) {
  if (!input_.IsHeld(id)) return;
  input_.Release(id, Unclamped(wx, wy));
}

// fingers_ is kept, so a finger still down keeps its id, and its release still finds and removes
// the entry.
void SdlPointerInput::CancelAll() { input_.CancelAll(); }

void SdlPointerInput::BeforeFrame() {
  LocalAdProvider* ads = Ads();
  const bool showing = ads && ads->showing();
  // Only the change from hidden to showing cancels; advertShowing_ holds the previous frame's
  // answer.
  if (showing && !advertShowing_) CancelAll();
  advertShowing_ = showing;
}

}  // namespace sundae
