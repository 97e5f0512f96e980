// The new-item panel's unlock progress and the revive panel's countdown and ring.
#include "ScreenFixture.h"

namespace sundae::test {
namespace {

class NewItemAndReviveTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    sauce = Record<SauceData>("CaramelSauce");
    OpenInterface();
  }
  Image& Icon() { return ImageAt("NewItemPanel/Card/Icon"); }
  const std::string& Percent() { return TextAt("NewItemPanel/Card/UnlockPercentText"); }
  const std::string& Caption() { return TextAt("NewItemPanel/Card/ClaimBtn/ClaimBtnText"); }
  // Steps frames until the label stops changing for a few frames; returns the frames stepped.
  int RunProgressOut() {
    int frames = 0, still = 0;
    std::string last = Percent();
    while (still < 5 && frames < 1000) {
      Frames(1);
      ++frames;
      still = Percent() == last ? still + 1 : 0;
      last = Percent();
    }
    return frames;
  }
  const IData* sauce = nullptr;
};

TEST_F(NewItemAndReviveTest, PanelReplacesWinAndLoseAndShowsTheItem) {
  Obj("WinPanel").SetActive(true);
  Obj("LosePanel").SetActive(true);
  controller->ShowResultItemPanel(20, 45, sauce);
  EXPECT_FALSE(Shown("WinPanel"));
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_TRUE(Shown("NewItemPanel"));
  EXPECT_EQ(Icon().sprite(), IconOf(sauce));
  EXPECT_EQ(ImageAt("NewItemPanel/Card/IconBg").sprite(), IconOf(sauce));
  EXPECT_EQ(Caption(), "Continue");
  EXPECT_FLOAT_EQ(Icon().fillAmount(), 0.20f);

  RunProgressOut();
  // The last percentage shown is the largest whole one not above the target.
  EXPECT_EQ(Percent(), "45%");
  EXPECT_NEAR(Icon().fillAmount(), 0.455f, 1e-5);
}

TEST_F(NewItemAndReviveTest, ProgressReachingAHundredNamesTheUnlockedItem) {
  controller->ShowResultItemPanel(90, 100, sauce);
  EXPECT_EQ(Caption(), "Claim");  // from the start
  const int frames = RunProgressOut();
  EXPECT_EQ(Percent(), "Unlocked CaramelSauce Deluxe");
  EXPECT_EQ(Icon().fillAmount(), 1);
  EXPECT_LT(frames, 30);
}

TEST_F(NewItemAndReviveTest, ProgressPastAHundredKeepsTheNameAndAFullIcon) {
  controller->ShowResultItemPanel(80, 130, sauce);
  EXPECT_EQ(Caption(), "Claim");
  for (int i = 0; i < 27; ++i) Frames(1);  // p = 80 + 0.75 * 27 = 100.25
  EXPECT_EQ(Percent(), "Unlocked CaramelSauce Deluxe");
  EXPECT_EQ(Icon().fillAmount(), 1);
  Frames(100);
  EXPECT_EQ(Percent(), "Unlocked CaramelSauce Deluxe");
}

TEST_F(NewItemAndReviveTest, StartEqualToTargetShowsThatPercentageOnceThenEnds) {
  controller->ShowResultItemPanel(40, 40, sauce);
  EXPECT_NE(Percent(), "40%");  // the scene's text until the first frame
  Frames(1);
  EXPECT_EQ(Percent(), "40%");
  // Mark the label: a routine still running would write it again.
  On<Text>("NewItemPanel/Card/UnlockPercentText").SetText("marked");
  const float fill = Icon().fillAmount();
  Frames(10);
  EXPECT_EQ(Percent(), "marked");
  EXPECT_EQ(Icon().fillAmount(), fill);
}

// ---------------------------------------------------------------- revive

TEST_F(NewItemAndReviveTest, CountdownReadsFourToZeroAndGivesUpOnceAfterFiveSeconds) {
  int cancels = 0;
  // As the level controller answers: the cancel hides the panel, which stops both routines.
  controller->OnReviveCancelBtnClicked.Add(&cancels, [this, &cancels] {
    ++cancels;
    controller->ShowRevivePanel(false);
  });
  const std::string before = TextAt("RevivePanel/Card/ReviveTimeText");
  controller->ShowRevivePanel(true);
  EXPECT_TRUE(Shown("RevivePanel"));
  Frames(59);
  EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), before);
  for (const char* shown : {"4", "3", "2", "1"}) {
    Seconds(1);
    EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), shown);
    EXPECT_EQ(cancels, 0);
  }
  Seconds(1);
  EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), "0");
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Shown("RevivePanel"));
  const float ring = ImageAt("RevivePanel/Card/Ring").fillAmount();
  EXPECT_NEAR(ring, 0.02f, 0.021f);  // stopped with the panel, close to empty
  Seconds(5);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(ImageAt("RevivePanel/Card/Ring").fillAmount(), ring);
}

TEST_F(NewItemAndReviveTest, RingEmptiesByAFiftiethEveryTenthOfASecond) {
  controller->ShowRevivePanel(true);
  Image& ring = ImageAt("RevivePanel/Card/Ring");
  EXPECT_EQ(ring.fillAmount(), 1);  // from the scene's full ring
  Seconds(1.05f);
  EXPECT_NEAR(ring.fillAmount(), 0.8f, 1e-4);
  Seconds(1.0f);
  EXPECT_NEAR(ring.fillAmount(), 0.6f, 1e-4);
}

TEST_F(NewItemAndReviveTest, HidingThePanelFirstStopsTheCountdownAndItsEvent) {
  int cancels = 0;
  controller->OnReviveCancelBtnClicked.Add(&cancels, [&cancels] { ++cancels; });
  controller->ShowRevivePanel(true);
  Seconds(2.02f);
  controller->ShowRevivePanel(false);
  EXPECT_FALSE(Shown("RevivePanel"));
  const float ring = ImageAt("RevivePanel/Card/Ring").fillAmount();
  Seconds(8);
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), "3");
  EXPECT_EQ(ImageAt("RevivePanel/Card/Ring").fillAmount(), ring);
  controller->ShowRevivePanel(false);  // stopping routines that have ended is harmless
}

TEST_F(NewItemAndReviveTest, CountdownWithoutListenersRunsOutQuietly) {
  controller->ShowRevivePanel(true);
  Seconds(6);
  EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), "0");
  EXPECT_TRUE(Shown("RevivePanel"));  // nobody hid it
}

TEST_F(NewItemAndReviveTest, ListenerThatLeavesThePanelUpStillHearsTheEndOnce) {
  int cancels = 0;
  controller->OnReviveCancelBtnClicked.Add(&cancels, [&cancels] { ++cancels; });
  controller->ShowRevivePanel(true);
  Seconds(12);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(TextAt("RevivePanel/Card/ReviveTimeText"), "0");
  EXPECT_EQ(ImageAt("RevivePanel/Card/Ring").fillAmount(), 0);  // the ring ran out on its own
}

}  // namespace
}  // namespace sundae::test
