// Which button a finger lands on, and presses by finger and by PressButton.
#include "UiFixture.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiLayout.h"

namespace sundae::test {
namespace {

using UiHitTestTest = UiTest;
using UiInputTest = UiTest;
using UiPressButtonTest = UiTest;

// Asks which button lies under a screen point, then drives presses through the Input service and
// through PressButton. Hit tests look at the scene as it is at the time of the call, so no frame
// is needed between a change and the question. Finger presses do need frames: input is queued by
// Press, Move, Release or Cancel and takes effect in Frames, where a button is first held and then
// pressed on release. The counters passed to MakeButton tell which button's listeners ran.
TEST_F(UiHitTestTest, TopmostElementTakesThePress) {
  int a = 0, b = 0, c = 0;
  Canvas& canvas = MakeCanvas();
  Button& under = MakeButton("under", canvas, {300, 300}, {0, 0}, a);
  Button& over = MakeButton("over", canvas, {300, 300}, {100, 0}, b);  // later sibling draws above
  auto& caption = world.CreateObject("caption", &over.transform()).AddComponent<Text>();
  // The label is 1000 wide around x = 100, so it covers -400 to 600 and lies above both buttons.
  // If it caught presses, `under` could not be found at -100.
  caption.gameObject()->AddComponent<UiRect>().SetSizeDelta({1000, 1000});  // a label lets presses through

  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({-100, 0})).Get(), &under);   // only under
  // On the x axis `under` covers -150 to 150 and `over` covers -50 to 250, so 50 is in both and
  // -100 only in the first.
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({50, 0})).Get(), &over);      // both: the later one
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({-400, 0})).Get(), nullptr);  // neither

  // A child draws above its parent, so a button inside `under` wins over it...
  Button& inner = MakeButton("inner", *under.gameObject(), {50, 50}, {-100, 0}, c);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({-100, 0})).Get(), &inner);
  // ...and a canvas of a higher sorting order above every earlier one.
  Canvas& popup = MakeCanvas("popup");
  int d = 0;
  Button& front = MakeButton("front", popup, {100, 100}, {-100, 0}, d);
  // No sorting order has been set yet: the popup wins as the later canvas. With -1 it then goes
  // below the first one, although it was created later.
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({-100, 0})).Get(), &front);
  popup.SetSortingOrder(-1);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({-100, 0})).Get(), &inner);
}

TEST_F(UiHitTestTest, InactiveAndDisabledElementsAreNotThere) {
  int a = 0, b = 0;
  Canvas& canvas = MakeCanvas();
  Button& under = MakeButton("under", canvas, {300, 300}, {0, 0}, a);
  // The panel has no size of its own, yet the button in it is hit: a parent's rectangle does not
  // clip its children.
  GameObject& panel = MakeRect("panel", canvas, {0, 0});
  Button& over = MakeButton("over", panel, {300, 300}, {0, 0}, b);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &over);

  over.gameObject()->SetActive(false);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &under);
  over.gameObject()->SetActive(true);
  panel.SetActive(false);  // a hidden panel hides its buttons
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &under);
  panel.SetActive(true);
  world.Destroy(&panel);  // absent at once, before the sweep
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &under);

  canvas.SetEnabled(false);
  EXPECT_FALSE(UiHitTest::ButtonAt(world, Px({0, 0})));
  canvas.SetEnabled(true);
  Canvas& bubble = MakeCanvas("bubble");  // world-space canvases take no presses
  bubble.SetWorldSpace(true);
  int c = 0;
  // This button would cover the whole screen if its canvas took part, so finding `under` shows
  // that the canvas is skipped.
  MakeButton("bubble button", bubble, {5000, 5000}, {0, 0}, c);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &under);
}

TEST_F(UiHitTestTest, WhatLiesOnTopWithoutAnInteractableButtonSwallowsThePress) {
  int a = 0, b = 0;
  Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("button", canvas, {300, 300}, {0, 0}, a);
  Button& locked = MakeButton("locked", canvas, {100, 100}, {100, 0}, b);
  locked.SetInteractable(false);
  EXPECT_FALSE(UiHitTest::ButtonAt(world, Px({100, 0})));
  // ButtonAt is empty here although `button` also covers this point. The locked button is still
  // the topmost element and hides what is below it.
  EXPECT_EQ(UiHitTest::TopmostAt(world, Px({100, 0})).Get(), locked.gameObject());
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &button);

  // A full-screen panel image blocks; squeezed to scale 0 (a closed circle) it does not.
  GameObject& black = MakeRect("black", canvas, {100, 100});
  black.AddComponent<Image>();
  // 100 * 30 = 3000 units each way, more than the 1080x1920 canvas.
  black.transform().SetLocalScale({30, 30, 30});
  EXPECT_FALSE(UiHitTest::ButtonAt(world, Px({0, 0})));
  black.transform().SetLocalScale({0, 0, 0});
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &button);
  black.transform().SetLocalScale({30, 30, 30});
  black.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(UiHitTest::ButtonAt(world, Px({0, 0})).Get(), &button);

  // A button whose component is disabled is no button: its image swallows the press.
  locked.SetInteractable(true);
  locked.SetEnabled(false);
  EXPECT_FALSE(UiHitTest::ButtonAt(world, Px({100, 0})));
}

TEST_F(UiInputTest, FingerDownAndUpOnAButtonPressesItOnce) {
  int presses = 0;
  Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("start", canvas, {200, 100}, {0, -300}, presses);
  const Vec2 at = *UiLayout::ScreenCenterOf(*button.gameObject());
  EXPECT_EQ(at, Px({0, -300}));

  input().Press(0, at);
  Frames(1);
  EXPECT_TRUE(button.held());
  EXPECT_EQ(button.gameObject()->GetComponent<Image>()->tint(), button.pressedColor());
  // The button is 200 wide, so 80 from its centre is still inside the half width of 100; the tap
  // at 150 further down is outside.
  input().Move(0, at + Vec2(80, 0));  // sliding within the button is fine
  Frames(3);
  EXPECT_EQ(presses, 0);  // nothing until the finger comes up
  input().Release(0);
  Frames(1);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(button.held());
  EXPECT_EQ(button.gameObject()->GetComponent<Image>()->tint(), button.normalColor());
  Frames(3);
  EXPECT_EQ(presses, 1);

  Tap(at + Vec2(150, 0));  // beside it
  EXPECT_EQ(presses, 1);
}

TEST_F(UiInputTest, PressFailsWhenTheFingerLeavesIsCancelledOrTheButtonLocks) {
  int a = 0, b = 0;
  Canvas& canvas = MakeCanvas();
  Button& left = MakeButton("left", canvas, {200, 200}, {-200, 0}, a);
  MakeButton("right", canvas, {200, 200}, {200, 0}, b);

  input().Press(0, Px({-200, 0}));
  Frames(1);
  // A press belongs to the button on which the finger went down and counts only if it comes up
  // there. Neither button may fire: `left` was left, and `right` never saw the finger go down.
  input().Release(0, Px({200, 0}));  // came up over another button
  Frames(2);
  input().Press(1, Px({-200, 0}));
  Frames(1);
  input().Cancel(1);
  Frames(2);
  input().Press(2, Px({-200, 0}));
  Frames(1);
  // The lock comes while the finger is already down, so being interactable has to be checked again
  // on release.
  left.SetInteractable(false);
  input().Release(2);
  Frames(2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);

  // Two fingers on two buttons press both.
  left.SetInteractable(true);
  // Each finger number has its own press, so two buttons can be held at the same time and released
  // in the same frame.
  input().Press(0, Px({-200, 0}));
  input().Press(1, Px({200, 0}));
  Frames(1);
  input().Release(0);
  input().Release(1);
  Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(UiInputTest, ListenerMayTearDownTheScreen) {
  int presses = 0;
  Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("close", canvas, {200, 200}, {0, 0}, presses);
  // The listener destroys the canvas that holds the button whose click is still being handled.
  // Destroy only marks the object and the sweep comes later, so the button stays in memory until
  // the call has returned.
  button.onClick.Add(&canvas, [this, &canvas] { world.Destroy(canvas.gameObject()); });
  Tap(Px({0, 0}));
  EXPECT_EQ(presses, 1);
  Frames(1);
  EXPECT_FALSE(UiHitTest::TopmostAt(world, Px({0, 0})));
}

TEST_F(UiPressButtonTest, PressesOnlyAButtonThatIsInPlayAndInteractable) {
  Canvas& canvas = MakeCanvas();
  struct Case {
    const char* name;
    // Plain function pointers keep the table simple. The lambdas capture nothing and get the
    // button and the world as arguments.
    void (*prepare)(Button&, World&);
    bool pressed;
  };
  const Case cases[] = {
      {"ready", [](Button&, World&) {}, true},
      {"not interactable", [](Button& b, World&) { b.SetInteractable(false); }, false},
      {"component disabled", [](Button& b, World&) { b.SetEnabled(false); }, false},
      {"object hidden", [](Button& b, World&) { b.gameObject()->SetActive(false); }, false},
      {"parent hidden", [](Button& b, World&) { b.transform().parent()->gameObject()->SetActive(false); }, false},
      {"destroyed", [](Button& b, World& w) { w.Destroy(b.gameObject()); }, false},
  };
  for (const Case& c : cases) {
    int presses = 0;
    // A fresh panel for each case keeps them apart: hiding the parent must not hide the buttons of
    // the other cases, as hiding the shared canvas would.
    GameObject& panel = MakeRect(std::string("panel ") + c.name, canvas, {10, 10});
    Button& button = MakeButton(c.name, panel, {10, 10}, {0, 0}, presses);
    c.prepare(button, world);
    EXPECT_EQ(PressButton(*button.gameObject()), c.pressed) << c.name;
    // No frame runs between the call and this check: PressButton calls the listeners directly, and
    // its result must agree with what they counted.
    EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.name;
  }
  // An object without a button is an ordinary false, not an error.
  EXPECT_FALSE(PressButton(MakeRect("no button", canvas, {10, 10})));
}

}  // namespace
}  // namespace sundae::test
