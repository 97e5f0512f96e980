// The level interface as the level opens and as its buttons are pressed: what the first frame
// hides, which event each button raises, and the local show and hide steps of the buttons.
#include "ScreenFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/UiLayout.h"

namespace sundae::test {
namespace {

using InterfaceButtonsTest = ScreenTest;

// The interface is made without running a frame, so the checks before and after `Frames(1)` show
// that it is the first frame that hides these objects.
TEST_F(InterfaceButtonsTest, FirstFrameHidesTheStripTheOrderStartAndTheSettings) {
  // The scene lays these out shown; the level opens with them hidden.
  MakeInterface();
  EXPECT_TRUE(Shown("OrderStartBtn"));
  EXPECT_TRUE(Shown("SettingPanel"));
  Frames(1);

  EXPECT_FALSE(Shown("OrderStartBtn"));
  EXPECT_FALSE(Shown("TopOrders/Orders"));
  EXPECT_FALSE(Shown("TopOrders/OrdersBg"));
  // Only the two children are hidden. Their parent stays active, so showing the children is enough
  // to bring the strip back later.
  EXPECT_TRUE(Shown("TopOrders"));
  EXPECT_FALSE(Shown("SettingPanel"));
  // The flash label is hidden by its alpha and not by switching its object off, so the check reads
  // the colour it is drawn with.
  EXPECT_EQ(On<Text>("WrongCorrectText").displayColor().a, 0);
  for (const char* path : {"StartPanel", "LevelText", "CoinPanel", "ShopBtn", "SettingBtn"})
    EXPECT_TRUE(Shown(path)) << path;
  EXPECT_FALSE(Shown("ReloadBtn"));
}

TEST_F(InterfaceButtonsTest, EachButtonRaisesItsOwnEventOnce) {
  UiController& ui = OpenInterface();
  struct Case {
    const char* button;
    // A button that lies on no panel of its own names itself here.
    const char* panel;  // shown first so the button can be pressed
    Event<>* event;
  };
  const Case cases[] = {
      {"WinPanel/Card/WinBtn", "WinPanel", &ui.OnWinBtnClick},
      {"WinPanel/Card/Win2XBtn", "WinPanel", &ui.OnWin2XBtnClick},
      {"LosePanel/Card/LoseBtn", "LosePanel", &ui.OnLooseBtnClick},
      {"ReloadBtn", "ReloadBtn", &ui.OnReloadBtnClick},
      {"StartPanel/StartBtn", "StartPanel", &ui.OnStartBtnClick},
      {"OrderStartBtn", "OrderStartBtn", &ui.OnOrderStartBtnClick},
      {"NewItemPanel/Card/ClaimBtn", "NewItemPanel", &ui.OnClaimBtnClick},
      {"RevivePanel/Card/ReviveCancelBtn", "RevivePanel", &ui.OnReviveCancelBtnClicked},
      {"RevivePanel/Card/ReviveBtn", "RevivePanel", &ui.OnReviveBtnClicked},
  };
  int counts[std::size(cases)] = {};
  // The address of each counter serves as the subscriber's key, and `i` is captured by value so
  // that each handler keeps its own index after the loop has moved on.
  for (size_t i = 0; i < std::size(cases); ++i) cases[i].event->Add(&counts[i], [&counts, i] { ++counts[i]; });

  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each panel is shown just before its press, because earlier presses may have hidden it: the
    // start button, for one, hides the start screen.
    Obj(cases[i].panel).SetActive(true);
    ASSERT_TRUE(PressButton(Obj(cases[i].button))) << cases[i].button;
    // All counters are compared after every press. After the third one (i = 2) counters 0 to 2
    // must be 1 and the other six still 0, which catches a button that raises a second event or a
    // wrong one.
    for (size_t j = 0; j < std::size(cases); ++j)
      EXPECT_EQ(counts[j], j <= i ? 1 : 0) << "after pressing " << cases[i].button << ", event of " << cases[j].button;
  }
}

// The local steps belong to the interface and must not depend on anyone listening. Adding the same
// key and handler twice is not merged into one either, so a subscriber that adds itself again is
// called twice.
TEST_F(InterfaceButtonsTest, ASecondSubscriptionRunsTwiceAndNoSubscriberStillDoesTheLocalSteps) {
  UiController& ui = OpenInterface();
  // No subscriber: the start button still hides the start screen.
  ASSERT_TRUE(PressButton(Obj("StartPanel/StartBtn")));
  EXPECT_FALSE(Shown("StartPanel"));

  int presses = 0;
  auto count = [&presses] { ++presses; };
  ui.OnReloadBtnClick.Add(&presses, count);
  ui.OnReloadBtnClick.Add(&presses, count);
  // The reload button can be pressed here because the start press above has shown it.
  ASSERT_TRUE(PressButton(Obj("ReloadBtn")));
  EXPECT_EQ(presses, 2);
}

TEST_F(InterfaceButtonsTest, StartAndOrderStartBothShowReloadButOnlyOrderStartHidesCoinsAndShop) {
  OpenInterface();
  ASSERT_TRUE(PressButton(Obj("StartPanel/StartBtn")));
  EXPECT_FALSE(Shown("StartPanel"));
  EXPECT_FALSE(Shown("LevelText"));
  EXPECT_TRUE(Shown("ReloadBtn"));
  EXPECT_TRUE(Shown("CoinPanel"));
  EXPECT_TRUE(Shown("ShopBtn"));

  // The start press has already hidden the start screen and the level label, so the second half
  // needs an interface in its opening state to prove that the order-start button hides them by
  // itself.
  world.Destroy(ui);
  Frames(1);
  OpenInterface();  // a fresh interface for the order-start button
  Obj("OrderStartBtn").SetActive(true);
  ASSERT_TRUE(PressButton(Obj("OrderStartBtn")));
  for (const char* path : {"OrderStartBtn", "CoinPanel", "StartPanel", "LevelText", "ShopBtn"})
    EXPECT_FALSE(Shown(path)) << path;
  EXPECT_TRUE(Shown("ReloadBtn"));
}

// `PressButton` addresses a button directly, whereas this goes through a touch at a screen
// position. A start screen that lay on top would take the tap, and the count would stay 0.
TEST_F(InterfaceButtonsTest, OrderStartButtonCanBeTappedOnScreenOverTheStartScreen) {
  // The order-start button lies over the start screen; a finger reaches it.
  UiController& ui = OpenInterface();
  int started = 0;
  ui.OnOrderStartBtnClick.Add(&started, [&started] { ++started; });
  Obj("OrderStartBtn").SetActive(true);
  const auto at = UiLayout::ScreenCenterOf(Obj("OrderStartBtn"));
  ASSERT_TRUE(at.has_value());
  // The finger goes down and up at the same point before a frame runs, and the two frames below
  // give the tap time to be handled.
  world.Service<Input>().Press(0, *at);
  world.Service<Input>().Release(0, *at);
  Frames(2);
  EXPECT_EQ(started, 1);
}

TEST_F(InterfaceButtonsTest, SettingsButtonTogglesThePanelAndTheCloseButtonClosesIt) {
  OpenInterface();
  ASSERT_TRUE(PressButton(Obj("SettingBtn")));
  EXPECT_TRUE(Shown("SettingPanel"));
  ASSERT_TRUE(PressButton(Obj("SettingBtn")));
  EXPECT_FALSE(Shown("SettingPanel"));  // twice: as it was

  // The panel is opened once more because the close button lies on it. That button only ever
  // closes, while the settings button switches to the opposite state.
  ASSERT_TRUE(PressButton(Obj("SettingBtn")));
  ASSERT_TRUE(PressButton(Obj("SettingPanel/Card/SettingCloseBtn")));
  EXPECT_FALSE(Shown("SettingPanel"));
}

TEST_F(InterfaceButtonsTest, ShopButtonLoadsTheShopSceneAndRaisesNothing) {
  bool shopBuilt = false;
  world.RegisterScene("ShopNew", [&shopBuilt](World&) { shopBuilt = true; });
  UiController& ui = OpenInterface();
  int events = 0;
  // One counter serves all three events, so a 0 at the end rules out each of them.
  for (Event<>* e : {&ui.OnStartBtnClick, &ui.OnOrderStartBtnClick, &ui.OnReloadBtnClick})
    e->Add(&events, [&events] { ++events; });

  ASSERT_TRUE(PressButton(Obj("ShopBtn")));
  EXPECT_FALSE(shopBuilt);  // the load happens at the end of the frame
  Frames(1);
  EXPECT_TRUE(shopBuilt);
  EXPECT_EQ(world.activeSceneName(), "ShopNew");
  EXPECT_EQ(events, 0);
}

TEST_F(InterfaceButtonsTest, ReloadAndSettingButtonsFollowTheLevelController) {
  UiController& ui = OpenInterface();
  // The level controller decides when a reload makes sense, so the call has to work in both
  // directions without any button being pressed.
  ui.ShowReloadBtn(true);
  EXPECT_TRUE(Shown("ReloadBtn"));
  ui.ShowReloadBtn(false);
  EXPECT_FALSE(Shown("ReloadBtn"));
  ui.HideSettingBtn();
  EXPECT_FALSE(Shown("SettingBtn"));
}

}  // namespace
}  // namespace sundae::test
