// Canvas scaling to the screen and where rectangles end up on it.
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/UiLayout.h"

namespace sundae::test {
namespace {

// Places rectangles under a canvas and compares their screen centres, in pixels, with positions
// worked out by hand. Screen size, canvas scale, anchors, pivot and parent transforms all feed
// into that one point. Tests change the Screen service in mid-test and ask again without running a
// frame, so the layout has to answer for the current size. This helper allows a hundredth of a
// pixel by default, because scaled sizes are rarely exact in float.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-2f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

Vec2 CenterOf(const GameObject& obj) {
  auto c = UiLayout::ScreenCenterOf(obj);
  EXPECT_TRUE(c.has_value()) << obj.name();
  return c.value_or(Vec2(-1, -1));
}

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, CanvasScalesItsReferenceResolutionToTheScreen) {
  struct Case {
    int width, height;
    float match;
    float scale;
    Vec2 size;
  };
  // The scale blends the width and height ratios by `match`. At 1440x1920 they are 1.3333 and 1; a
  // match of 0.5 gives their geometric mean, 1.1547, not the average 1.1667. The canvas size is
  // the screen divided by the scale: 1440 / 1.1547 = 1247.08.
  const Case cases[] = {
      {1080, 1920, 0, 1, {1080, 1920}},
      {540, 960, 0, 0.5f, {1080, 1920}},  // the window's default size
      {540, 960, 1, 0.5f, {1080, 1920}},
      {1080, 2340, 0, 1, {1080, 2340}},            // taller phone, width kept
      {1080, 2340, 1, 1.21875f, {886.15f, 1920}},  // height kept
      {1440, 1920, 0.5f, 1.1547f, {1247.08f, 1662.77f}},
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    world.Service<Screen>().SetSize(c.width, c.height);
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    ExpectNear(canvas.size(), c.size);
  }
}

TEST_F(UiLayoutTest, ExpandFitsTheWholeReferenceOnEveryShapeAndShrinkNeverExceedsIt) {
  struct Case {
    int width, height;
    ScreenMatchMode mode;
    float scale;
    Vec2 size;
  };
  const Case cases[] = {
      {1080, 1920, ScreenMatchMode::Expand, 1, {1080, 1920}},
      {1170, 2532, ScreenMatchMode::Expand, 1.0833f, {1080, 2337.23f}},  // 9:19.5: by the width
      {1080, 2520, ScreenMatchMode::Expand, 1, {1080, 2520}},            // 9:21
      {1536, 2048, ScreenMatchMode::Expand, 1.0667f, {1440, 1920}},      // a 3:4 tablet: by the height
      {1080, 2520, ScreenMatchMode::Shrink, 1.3125f, {822.86f, 1920}},
      {1536, 2048, ScreenMatchMode::Shrink, 1.4222f, {1080, 1440}},
  };
  Canvas& canvas = MakeCanvas();
  canvas.SetMatchWidthOrHeight(1);  // the mode decides, not the match
  for (const Case& c : cases) {
    world.Service<Screen>().SetSize(c.width, c.height);
    canvas.SetScreenMatchMode(c.mode);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
    ExpectNear(canvas.size(), c.size);
  }
}

TEST_F(UiLayoutTest, TheSafeAreaHoldsTheCanvasAndEdgePicturesRunOnToTheScreensEdge) {
  Canvas& canvas = MakeCanvas();
  canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
  Screen& screen = world.Service<Screen>();
  screen.SetSize(1170, 2532);
  screen.SetSafeInsets({0, 102, 0, 141});  // a home bar below, a notch above
  ExpectNear(canvas.size(), {1080, (2532 - 243) / (1170.0f / 1080)});
  // A corner element keeps its distance to the safe area's corner, not to the screen's.
  GameObject& coins = MakeRect("coins", canvas, {200, 100});
  auto& rect = *coins.GetComponent<UiRect>();
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({1, 1});
  rect.SetAnchoredPosition({-20, -20});
  const float k = 1170.0f / 1080;
  ExpectNear(CenterOf(coins), {1170 - 120 * k, 2532 - 141 - 70 * k});
  // Screen points and canvas points turn into each other through the safe area.
  Vec2 p;
  ASSERT_TRUE(canvas.ScreenToCanvas(CenterOf(coins), p));
  Vec2 back;
  ASSERT_TRUE(canvas.CanvasToScreen(Vec3(p, 0), back));
  ExpectNear(back, CenterOf(coins));
  // A full-screen dim lies on every edge and bleeds by the insets; a centred card on none.
  GameObject& dim = MakeRect("dim", canvas, {0, 0});
  dim.GetComponent<UiRect>()->SetAnchors({0, 0}, {1, 1});
  GameObject& band = MakeRect("band", dim, {0, 200});
  band.GetComponent<UiRect>()->SetAnchors({0, 1}, {1, 1});
  band.GetComponent<UiRect>()->SetPivot({0.5f, 1});
  GameObject& card = MakeRect("card", dim, {600, 400});
  const Vec4 insets = Vec4(0, 102, 0, 141) / k;
  for (auto [obj, expected] :
       {std::pair{&dim, insets}, std::pair{&band, Vec4(0, 0, 0, insets.w)}, std::pair{&card, Vec4(0)}}) {
    const Vec4 b = UiLayout::FrameOf(*obj).bleed;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], expected[i], 1e-2f) << obj->name() << " side " << i;
  }
  // Insets that leave no room are cut to keep a pixel; nonsense counts as none.
  screen.SetSafeInsets({2000, -5, 2000, std::nanf("")});
  EXPECT_NEAR(screen.safeSize().x, 1, 1e-3f);
  EXPECT_EQ(screen.safeSize().y, 2532);
}

TEST_F(UiLayoutTest, CentredElementsSitAtTheirLocalPositionFromTheCentre) {
  Canvas& canvas = MakeCanvas();
  GameObject& strip = world.CreateObject("strip", &canvas.transform());  // plain object: zero-size rectangle
  strip.transform().SetLocalPosition({240 - 60 * 1, 700, 0});
  GameObject& slot = MakeRect("slot", strip, {100, 100}, {-50, 0});
  ExpectNear(CenterOf(strip), Px({180, 700}));
  ExpectNear(CenterOf(slot), Px({130, 700}));
  world.Service<Screen>().SetSize(540, 960);  // same layout, half the pixels
  // The slot is at (670, 1660) on the full screen, so at half the scale it is at (335, 830).
  ExpectNear(CenterOf(slot), Vec2(130 + 540, 700 + 960) * 0.5f);
}

TEST_F(UiLayoutTest, CornerAnchoredElementKeepsItsDistanceToTheCornerOnATallerScreen) {
  Canvas& canvas = MakeCanvas();
  GameObject& coins = MakeRect("coins", canvas, {200, 100});
  auto& rect = *coins.GetComponent<UiRect>();
  rect.SetAnchors({1, 1}, {1, 1});
  // With the pivot in the top right corner, the anchored position measures corner to corner. The
  // centre is half the size further in: 1080 - 20 - 100 = 960.
  rect.SetPivot({1, 1});
  rect.SetAnchoredPosition({-20, -20});
  ExpectNear(CenterOf(coins), {1080 - 20 - 100, 1920 - 20 - 50});
  world.Service<Screen>().SetSize(1080, 2340);
  ExpectNear(CenterOf(coins), {1080 - 20 - 100, 2340 - 20 - 50});
}

TEST_F(UiLayoutTest, StretchedElementFollowsItsParentAndTakesAnExactWidth) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeRect("panel", canvas, {-40, -60});
  auto& rect = *panel.GetComponent<UiRect>();
  rect.SetAnchors({0, 0}, {1, 1});
  ExpectNear(rect.size(), {1040, 1860});
  // On stretched anchors the width is the parent's width plus sizeDelta.x, so 500 on a canvas 1080
  // wide needs -580. The taller screen keeps the width at 1080, and so the 500 holds.
  rect.SetWidth(500);
  EXPECT_NEAR(rect.width(), 500, 1e-3f);
  EXPECT_EQ(rect.anchorMin(), Vec2(0, 0));  // anchors kept
  world.Service<Screen>().SetSize(1080, 2340);
  EXPECT_NEAR(rect.width(), 500, 1e-3f);
  EXPECT_NEAR(rect.height(), 2280, 1e-3f);

  // A fixed-size background widened by a number of slots, as result rows are.
  GameObject& bg = MakeRect("bg", canvas, {0, 120});
  auto& bgRect = *bg.GetComponent<UiRect>();
  bgRect.SetWidth(bgRect.width() + 140 * 2);
  // The anchors meet in one point here, so sizeDelta is the size itself: 0 + 140 * 2 = 280.
  EXPECT_EQ(bgRect.sizeDelta(), Vec2(280, 120));
}

TEST_F(UiLayoutTest, PivotRotationAndScaleOfParentsCarryToChildren) {
  Canvas& canvas = MakeCanvas();
  // A parent whose pivot is its bottom-left corner, sitting on the canvas centre: its centre
  // (where a centred child hangs) is half its size up and right.
  GameObject& box = MakeRect("box", canvas, {400, 200});
  box.GetComponent<UiRect>()->SetPivot({0, 0});
  GameObject& inside = MakeRect("inside", box, {10, 10});
  ExpectNear(CenterOf(inside), Px({200, 100}));

  GameObject& turned = world.CreateObject("turned", &canvas.transform());
  turned.transform().SetLocalEulerAngles({0, 0, 90});
  turned.transform().SetLocalScale({2, 2, 1});
  GameObject& arm = MakeRect("arm", turned, {10, 10}, {100, 0});
  // The offset (100, 0) is doubled by the parent's scale and turned 90 degrees anticlockwise,
  // which gives (0, 200).
  ExpectNear(CenterOf(arm), Px({0, 200}));
}

TEST_F(UiLayoutTest, WorldSpaceCanvasHasNoScreenPlaceOfItsOwn) {
  Canvas& bubble = MakeCanvas("bubble");
  bubble.SetWorldSpace(true);
  GameObject& slot = MakeRect("slot", bubble, {10, 10});
  EXPECT_FALSE(UiLayout::ScreenCenterOf(slot).has_value());
  // A rectangle with no canvas above it has no screen place either; the result is empty, not a
  // zero point.
  EXPECT_FALSE(UiLayout::ScreenCenterOf(*world.CreateObject("loose").AddComponent<UiRect>().gameObject()));
  EXPECT_EQ(bubble.scaleFactor(), 1);
}

}  // namespace
}  // namespace sundae::test
