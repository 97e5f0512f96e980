// The window's mouse and touch events as the game's touches: positions in game pixels from
// the bottom-left of the game's viewport, one press per press although SDL reports touches
// twice, drags on the black bars steering like any other, and adverts taking the presses while they show.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "render/AdLayout.h"
#include "tests/render/RenderFixture.h"
#include "window/SdlPointerInput.h"
#include "window/WindowLayout.h"

namespace sundae {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class PointerInputTest : public ::testing::Test {
 protected:
  World world;
  SdlPointerInput pointer{world};
  Input& input = world.Service<Input>();

  // A window of `w` x `h` points on a screen of `density` pixels per point.
  void Window(int w, int h, int density = 1) {
    pointer.SetGeometry(w, h, w * density, h * density, GameViewport(w * density, h * density));
  }
  void Frame() { world.Step(1.0f / 60.0f); }
};

TEST_F(PointerInputTest, TheMouseIsFingerZeroInGamePixelsFromTheBottomLeft) {
  Window(540, 960, 2);  // a high-density screen: 1080 x 1920 pixels
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, SdlPointerInput::kMouseFinger);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(200, 1920 - 400));
  pointer.Handle(MouseMotion(150, 200));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(100, 0));
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONUP, 150, 200));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // Moving without a button down touches nothing.
  pointer.Handle(MouseMotion(10, 10));
  Frame();
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(PointerInputTest, EachPressCountsOnceAndFingersGetTheirOwnIds) {
  Window(540, 960);
  // SDL's copies: the mouse event made from a finger, and the touch made from the mouse.
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  pointer.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);

  pointer.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
  pointer.Handle(Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.9f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 720));
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  // A lifted finger's id is free for the next one.
  pointer.Handle(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
  Frame();
  Frame();
  pointer.Handle(Finger(SDL_FINGERDOWN, 1003, 0.3f, 0.3f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
}

TEST_F(PointerInputTest, AWideWindowShowsTheGameBetweenBarsWhereAFingerStillSteers) {
  Window(1600, 900);
  const render::Viewport vp = GameViewport(1600, 900);
  EXPECT_EQ(vp.width, 675);  // 3:4 of the height
  EXPECT_EQ(vp.x, (1600 - 675) / 2);
  // On the left bar: a touch at its own point, left of the game, where no button lies.
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 450));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100 - vp.x, 450));
  pointer.Handle(MouseMotion(160, 450));
  Frame();
  EXPECT_EQ(input.GetTouch(0).position, Vec2(160 - vp.x, 450)) << "a drag on the bar moves on";
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONUP, 160, 450));
  Frame();
  Frame();

  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, vp.x + 10, 450));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 450));
  // Sliding out over the bar goes on as far as the finger goes.
  pointer.Handle(MouseMotion(vp.x - 5, 450));
  Frame();
  EXPECT_EQ(input.GetTouch(0).position, Vec2(-5, 450));
  EXPECT_EQ(GameViewport(540, 960), (render::Viewport{0, 0, 540, 960}));
}

TEST_F(PointerInputTest, AnAdvertOnScreenTakesThePressesAndItsCloseButtonClosesIt) {
  Window(540, 960);
  LocalAdProvider* ads = world.Service<OutsideServices>().localAds();
  ASSERT_NE(ads, nullptr);
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));  // held when the advert comes
  Frame();
  ASSERT_TRUE(test::ShowAdvert(world, *ads, false));
  pointer.BeforeFrame();
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);

  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));  // a tap on the advert
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 480));
  Frame();
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_NE(ads->showing(), nullptr);

  const Vec4 close = render::LayoutAds(render::Viewport{0, 0, 540, 960}, false).closeButton;
  const int x = static_cast<int>((close.x + close.z) / 2), y = 960 - static_cast<int>((close.y + close.w) / 2);
  pointer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
  EXPECT_EQ(ads->showing(), nullptr);
}

}  // namespace
}  // namespace sundae
