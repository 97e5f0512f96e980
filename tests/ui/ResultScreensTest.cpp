// The end-of-level screens: result rows, win and lose panels, the coin-rate meter, the
// new-item progress and the revive countdown.
#include <set>

#include "ScreenFixture.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Screen.h"
#include "platform/ui/UiRect.h"
#include "ui/CoinRateMeter.h"

namespace sundae::test {
namespace {

// Checks what ShowResult puts on screen and how the coin-rate meter behaves from its sweep to its
// stop. The screen tests open the interface, note the scene's widths and positions where these
// matter, call ShowResult with the ordered, delivered and wrong items, then compare the objects
// found by path. CoinRateMeter's static functions are checked by table, and the frame tests use
// them to predict the label. The path helpers go through the fixture's interface pointer, so
// OpenInterface must run before them.
class ResultScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    vanilla = Record<IcecreamData>("VanillaScoop");
    banana = Record<IcecreamData>("BananaScoop");
    caramel = Record<SauceData>("CaramelSauce");
    candy = Record<ItemData>("Candy");
    // Apart from its name and icon, the bad flag is all that sets this record apart from Candy, so
    // it accounts for the other mark and the larger penalty.
    poop = Record<ItemData>("Poop", /*bad=*/true);
  }
  // Slots are found by their place in the row, so these tests depend on the scene's child order.
  // In a correct slot child 0 is the mark and child 1 the points; in a wrong slot children 0 and 1
  // are the two marks and child 2 the points.
  Transform& Slot(const char* row, size_t i) { return *Obj(row).transform().GetChild(i); }
  // Dereferences the component without a check, so the object must carry an Image.
  Image& ImageOf(Transform& t) { return *t.gameObject()->GetComponent<Image>().Get(); }
  Image& ChildImage(const char* row, size_t i, size_t child) { return ImageOf(*Slot(row, i).GetChild(child)); }
  const std::string& ChildText(const char* row, size_t i, size_t child) {
    return Slot(row, i).GetChild(child)->gameObject()->GetComponent<Text>()->text();
  }
  float Width(const char* path) { return On<UiRect>(path).width(); }
  float X(const char* path) { return Obj(path).transform().localPosition().x; }

  static constexpr const char* kCorrect = "ResultPanel/CorrectOrders";
  static constexpr const char* kWrong = "ResultPanel/WrongOrders";
  const IData* vanilla = nullptr;
  const IData* banana = nullptr;
  const IData* caramel = nullptr;
  const IData* candy = nullptr;
  const IData* poop = nullptr;
};

TEST_F(ResultScreensTest, WinShowsBothRowsWithTheirMarksAndTheCoins) {
  // This local hides the fixture's member of the same name; the path helpers still use the member,
  // which OpenInterface has just set.
  UiController& ui = OpenInterface();
  // Must be read before ShowResult, which changes the rows relative to where they stand.
  const float correctWidth = Width("ResultPanel/CorrectBg"), correctX = X(kCorrect);
  const float wrongWidth = Width("ResultPanel/WrongBg"), wrongX = X(kWrong);

  ui.ShowResult(true, 35, {vanilla, caramel, banana}, {vanilla, banana}, {candy, poop});

  EXPECT_FALSE(Shown("TopOrders"));  // the strip's container
  EXPECT_TRUE(Shown("ResultPanel"));
  EXPECT_TRUE(Shown("WinPanel"));
  EXPECT_TRUE(Shown("Confetti"));
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_EQ(TextAt("WinPanel/Card/WinCoinText"), "+35");
  EXPECT_EQ(ui.currentEarnedCoins(), 35);

  // Each item adds 140 to the background's width and moves its row left by half of that. Three
  // ordered items give 420 and 210, two wrong ones 280 and 140.
  EXPECT_FLOAT_EQ(Width("ResultPanel/CorrectBg"), correctWidth + 420);
  EXPECT_FLOAT_EQ(X(kCorrect), correctX - 210);
  EXPECT_FLOAT_EQ(Width("ResultPanel/WrongBg"), wrongWidth + 280);
  EXPECT_FLOAT_EQ(X(kWrong), wrongX - 140);

  // Caramel was ordered but is not in the delivered list, so the middle slot shows its icon with a
  // transparent mark and no points.
  const bool delivered[] = {true, false, true};
  const IData* ordered[] = {vanilla, caramel, banana};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ImageOf(Slot(kCorrect, i)).sprite(), IconOf(ordered[i]));
    EXPECT_EQ(ImageOf(Slot(kCorrect, i)).color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(ChildImage(kCorrect, i, 0).color(), (Color{1, 1, 1, delivered[i] ? 1.0f : 0.0f}));
    EXPECT_EQ(ChildText(kCorrect, i, 1), delivered[i] ? "+10" : "");
  }
  // A plain wrong item shows the wrong mark, a bad item the bad-item mark; the other stays hidden.
  EXPECT_EQ(ImageOf(Slot(kWrong, 0)).sprite(), IconOf(candy));
  EXPECT_EQ(ChildImage(kWrong, 0, 0).color().a, 1);
  EXPECT_EQ(ChildImage(kWrong, 0, 1).color().a, 0);
  EXPECT_EQ(ChildText(kWrong, 0, 2), "-5");
  EXPECT_EQ(ChildImage(kWrong, 1, 0).color().a, 0);
  EXPECT_EQ(ChildImage(kWrong, 1, 1).color().a, 1);
  EXPECT_EQ(ChildText(kWrong, 1, 2), "-50");
  // Slots beyond the items stay invisible.
  EXPECT_EQ(ImageOf(Slot(kCorrect, 3)).color().a, 0);
  EXPECT_EQ(ImageOf(Slot(kWrong, 2)).color().a, 0);
}

TEST_F(ResultScreensTest, NoWrongItemsLeaveTheWrongRowAsItWas) {
  UiController& ui = OpenInterface();
  const float wrongWidth = Width("ResultPanel/WrongBg"), wrongX = X(kWrong);
  ui.ShowResult(false, 0, {vanilla}, {}, {});
  EXPECT_FLOAT_EQ(Width("ResultPanel/WrongBg"), wrongWidth);
  EXPECT_FLOAT_EQ(X(kWrong), wrongX);
  for (size_t i = 0; i < Obj(kWrong).transform().childCount(); ++i) {
    EXPECT_EQ(ImageOf(Slot(kWrong, i)).color().a, 0) << i;
    EXPECT_EQ(ChildText(kWrong, i, 2), "") << i;
  }
}

// The layout change adds up from call to call instead of starting from the scene's values. Two
// items widen the correct row by 280 each time, 560 after both calls, while the coin text and the
// earned coins are replaced.
TEST_F(ResultScreensTest, SecondResultWidensAndMovesTheRowsAgain) {
  UiController& ui = OpenInterface();
  const float correctWidth = Width("ResultPanel/CorrectBg"), correctX = X(kCorrect);
  const float wrongWidth = Width("ResultPanel/WrongBg"), wrongX = X(kWrong);
  ui.ShowResult(true, 20, {vanilla, banana}, {vanilla, banana}, {candy});
  ui.ShowResult(true, 60, {vanilla, banana}, {vanilla, banana}, {candy});
  EXPECT_FLOAT_EQ(Width("ResultPanel/CorrectBg"), correctWidth + 2 * 280);
  EXPECT_FLOAT_EQ(X(kCorrect), correctX - 2 * 140);
  EXPECT_FLOAT_EQ(Width("ResultPanel/WrongBg"), wrongWidth + 2 * 140);
  EXPECT_FLOAT_EQ(X(kWrong), wrongX - 2 * 70);
  EXPECT_EQ(TextAt("WinPanel/Card/WinCoinText"), "+60");
  EXPECT_EQ(ui.currentEarnedCoins(), 60);
}

// A win comes first so that there is a value to keep: the lost level shows its own 7 coins, but
// currentEarnedCoins stays at the 12 of the win.
TEST_F(ResultScreensTest, LoseShowsTheLosePanelAndKeepsTheEarnedCoinsOfTheMeter) {
  UiController& ui = OpenInterface();
  ui.ShowResult(true, 12, {vanilla}, {vanilla}, {});
  ui.ShowResult(false, 7, {vanilla}, {}, {});
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_EQ(TextAt("LosePanel/Card/LooseCoinText"), "+7");
  EXPECT_EQ(ui.currentEarnedCoins(), 12);
}

TEST(CoinRateMeterTest, ShownValueByNeedlePosition) {
  struct Case {
    float t;
    bool sweeping;
    int coins, shown;
  };
  // Outside the gold zone the rising sweep cases fit coins times 1 + t, cut to a whole number: 7
  // at 0.25 is 8.75 and shows 8. From 0.7 to 0.8, both ends included, the coins are tripled. The
  // stopped cases outside that zone show double, so 7 reads 10 at 0.5 while sweeping but 14 once
  // stopped.
  const Case cases[] = {
      {0.0f, true, 7, 7},   {0.25f, true, 7, 8},   {0.5f, true, 7, 10},   {0.69f, true, 100, 169}, {0.7f, true, 7, 21},
      {0.75f, true, 7, 21}, {0.8f, true, 7, 21},   {0.95f, true, 7, 8},   {0.7f, false, 7, 21},    {0.8f, false, 7, 21},
      {0.5f, false, 7, 14}, {0.81f, false, 7, 14}, {0.0f, false, 35, 70}, {0.75f, false, 35, 105}, {0.5f, true, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoinRateMeter::ShownValue(c.t, c.coins, c.sweeping), c.shown)
        << "t " << c.t << " sweeping " << c.sweeping;
  EXPECT_EQ(CoinRateMeter::Multiplier(0.7f), 3);
  EXPECT_EQ(CoinRateMeter::Multiplier(0.8f), 3);
  EXPECT_EQ(CoinRateMeter::Multiplier(0.69f), 2);
  EXPECT_EQ(CoinRateMeter::Multiplier(0.81f), 2);
  // Whole loops are dropped and the fraction stays, which is why the tests below can pass an
  // animator's running time straight in.
  EXPECT_FLOAT_EQ(CoinRateMeter::LoopPosition(2.25f), 0.25f);
}

TEST_F(ResultScreensTest, MeterLabelFollowsTheNeedleUntilStopped) {
  UiController& ui = OpenInterface();
  ui.ShowResult(true, 7, {vanilla}, {vanilla}, {});
  Animator& meter = On<Animator>("WinPanel/Card/CoinRate");
  Text& label = On<Text>("WinPanel/Card/Win2XBtn/CoinRateText");
  std::set<std::string> seen;
  for (int i = 0; i < 120; ++i) {
    // The label is written in the per-frame pass before the animator moves the needle on, so
    // it shows where the needle stood when the frame began.
    const float t = CoinRateMeter::LoopPosition(meter.normalizedTime());
    Frames(1);
    seen.insert(label.text());
    EXPECT_EQ(label.text(), std::to_string(CoinRateMeter::ShownValue(t, 7, true))) << "t " << t;
  }
  EXPECT_GE(seen.size(), 4u);  // it climbs, jumps to 21 and falls back while sweeping

  // The returned position is already reduced to one loop, so it can be compared with LoopPosition
  // of the frozen animator.
  const float t = ui.StopCoinRate();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 1);
  EXPECT_EQ(meter.speed(), 0);
  Frames(30);
  EXPECT_FLOAT_EQ(CoinRateMeter::LoopPosition(meter.normalizedTime()), t);  // frozen
  // After the stop the label no longer follows the sweep values: 7 coins read 21 inside the gold
  // zone and 14 elsewhere.
  EXPECT_EQ(label.text(), CoinRateMeter::InBestZone(t) ? "21" : "14");
}

TEST_F(ResultScreensTest, MeterStoppedInTheBestZoneReadsThreeTimesTheCoins) {
  UiController& ui = OpenInterface();
  ui.ShowResult(true, 7, {vanilla}, {vanilla}, {});
  Animator& meter = On<Animator>("WinPanel/Card/CoinRate");
  // Sweep until the needle is in the gold zone, then stop it there.
  for (int i = 0; i < 600 && !CoinRateMeter::InBestZone(CoinRateMeter::LoopPosition(meter.normalizedTime())); ++i)
    Frames(1);
  // The search above gives up after 600 frames, so the assertion that follows catches a needle
  // that never reached the zone.
  const float t = ui.StopCoinRate();
  ASSERT_TRUE(CoinRateMeter::InBestZone(t)) << t;
  // The label is written in the per-frame pass, so it needs one more frame to show the stopped
  // value.
  Frames(1);
  EXPECT_EQ(TextAt("WinPanel/Card/Win2XBtn/CoinRateText"), "21");
}

TEST_F(ResultScreensTest, WideScreensLeaveOutTheMeterBarButKeepItsLabel) {
  struct Case {
    int width, height;
    bool bar;
  };
  // The bar goes once width divided by height reaches 0.6: 1152 / 1920 is exactly 0.6 and hides
  // it, while 1151 is just below and keeps it.
  const Case cases[] = {{1080, 1920, true}, {1151, 1920, true}, {1152, 1920, false}, {1536, 2048, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The size is set before the interface is built, and each case builds a new one.
    ASSERT_TRUE(world.Service<Screen>().SetSize(c.width, c.height));
    UiController& ui = OpenInterface();
    EXPECT_EQ(On<Image>("WinPanel/Card/CoinRate").enabled(), c.bar);
    EXPECT_EQ(Shown("WinPanel/Card/CoinRate/Track"), c.bar);
    ui.ShowResult(true, 10, {vanilla}, {vanilla}, {});
    Frames(3);
    // The animator has to run even without a visible bar, because the label takes its value from
    // the needle's position.
    EXPECT_EQ(On<Animator>("WinPanel/Card/CoinRate").normalizedTime() > 0, true);
    EXPECT_NE(TextAt("WinPanel/Card/Win2XBtn/CoinRateText"), "0");
    world.Destroy(ui.gameObject());
    Frames(1);
  }
}

TEST_F(ResultScreensTest, HideWin2xButton) {
  UiController& ui = OpenInterface();
  ui.ShowResult(true, 10, {vanilla}, {vanilla}, {});
  ui.HideWin2xBtn();
  EXPECT_FALSE(Shown("WinPanel/Card/Win2XBtn"));
  EXPECT_TRUE(Shown("WinPanel/Card/WinBtn"));
}

}  // namespace
}  // namespace sundae::test
