// From the finish line to the next level on a won stack: the serving sequence and its
// timings, the customer's reaction, the coins (plain and multiplied), the unlock progress
// and the saves.
#include <gtest/gtest.h>

#include "CollectionFixture.h"
#include "flow/ServedStack.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

using Strings = std::vector<std::string>;

// Adds to the stack fixture a shortcut to the win panel and control over the two things that
// decide the unlock step: the chart and the random draw.
class FinishServingTest : public StackFlowTest {
 protected:
  // Plays a level to the win panel: order and stack as given. The item to unlock next is
  // the umbrella.
  void WinPanel(std::initializer_list<const char*> order, std::initializer_list<const char*> stack) {
    StartLevel(order);
    Collect(stack);
    FinishAndJudge();
    // A failed ASSERT leaves only this helper, not the test that called it, so the first failure
    // reported is the one to read.
    ASSERT_TRUE(Controller().judged() && Controller().judgedWin());
    // The panel opens about 3.2 s after the judging (0.5 + 1.7 + 1.0 in the first test below), so
    // 3.3 s is just past it.
    Seconds(3.3f);
    ASSERT_TRUE(Shown("WinPanel"));
    // The win has already raised the level by now, so the row must be made here, with the new
    // level number, and not before the run.
    UnlockChartRow("Umbrella", Progress().Level());
  }
  void UnlockChartRow(const char* record, int level) {
    UnlockChart row;
    row.dataToUnlock = Rec(record);
    row.levelNumber = level;
    // Replaces the whole chart, so this row is the one item on offer.
    Manager().SetUnlockChart({row});
  }
  // A seed after which the unlock draw (which follows one draw of the unlock kind) picks
  // step `index`.
  uint64_t SeedForStep(int index) {
    // Tries seeds in turn and repeats the two draws in the order the game makes them. An index the
    // second draw cannot give would keep this loop running for good. The search leaves the
    // generator in a used state, so the caller has to seed it again with the result.
    for (uint64_t s = 1;; ++s) {
      world.random().Seed(s);
      world.random().Range(0, 4);
      if (world.random().Range(0, 7) == index) return s;
    }
  }
};

TEST_F(FinishServingTest, TheFinishStopsTheRunAndServesTheStackToTheCustomer) {
  StartLevel({"Vanilla", "Choco"});
  Collect({"Vanilla"});
  Manager().SetReloadLevel(true);
  const int finished = Manager().LevelFinishedCount();
  GameController& gc = Controller();
  Customer& customer = *gc.customer();
  ASSERT_TRUE(Shown("ReloadBtn"));

  Finish();
  EXPECT_TRUE(gc.gameOver());
  EXPECT_FALSE(Manager().ReloadLevel()) << "a finished level is not replayed";
  EXPECT_EQ(Manager().LevelFinishedCount(), finished + 1);
  EXPECT_FALSE(Shown("ReloadBtn"));
  EXPECT_FALSE(Runner().canMoveForward());
  EXPECT_FALSE(customer.OrdersParent()->activeSelf()) << "the bubble closes";

  Seconds(0.5f);
  Frames(1);
  // Behind the black circle: the order camera is back, the shrunk runner stands 2 before
  // the serving point.
  EXPECT_FALSE(gc.followCamera()->gameObject()->activeSelf());
  GameObject& orderCam = *gc.orderCamera();
  EXPECT_TRUE(orderCam.activeSelf());
  EXPECT_EQ(orderCam.transform().position(), gc.orderCamPos());
  EXPECT_FLOAT_EQ(orderCam.GetComponent<Camera>()->fieldOfView(), 40);
  const Vec3 serving = Obj("ServingPoint").transform().position();
  EXPECT_EQ(Runner().transform().localScale(), Vec3(0.1f));
  EXPECT_EQ(Runner().transform().position(), serving - Vec3(0, 0, 2));

  Seconds(0.5f);
  Seconds(1.5f);
  EXPECT_NEAR(glm::distance(Runner().transform().position(), serving), 0, 1e-4f) << "glided up in 1.5 s";
  EXPECT_FALSE(gc.judged()) << "judged 1.6 s after the glide starts";
  Seconds(0.1f);
  Frames(1);
  EXPECT_TRUE(gc.judged());
  EXPECT_TRUE(gc.judgedWin());
  EXPECT_EQ(gc.judgedComplete(), Records({"Vanilla"}));

  // The customer takes it; the level advances at once but is not saved yet.
  const int saves = Saves();
  Seconds(0.5f);
  EXPECT_EQ(Runner().transform().parent(), &customer.Hand()->transform());
  EXPECT_EQ(Runner().transform().localPosition(), Vec3(0));
  EXPECT_EQ(Runner().transform().localScale(), Vec3(1));
  EXPECT_FALSE(gc.followCamera()->canFollow());
  EXPECT_EQ(Progress().Level(), 8);
  EXPECT_EQ(gc.earnedCoins(), 10);
  EXPECT_TRUE(customer.faces()->transform().GetChild(Customer::kHappyFace)->gameObject()->activeSelf());
  Seconds(1.7f);
  Frames(1);
  EXPECT_TRUE(customer.faces()->transform().GetChild(Customer::kDelightedFace)->gameObject()->activeSelf());
  EXPECT_FALSE(Shown("WinPanel"));
  Seconds(1.0f);
  EXPECT_TRUE(Shown("WinPanel"));
  EXPECT_TRUE(Shown("ResultPanel"));
  EXPECT_EQ(TextOf("WinPanel/Card/WinCoinText"), "+10");
  EXPECT_EQ(Progress().Coins(), 120) << "the coins wait for a button";
  EXPECT_EQ(Saves(), saves);
}

// A tall stack is handed over whole: the scene's m_servedStackHeight shrinks it below the
// serving's fixed scales so that it stands no taller than that, on the glide and in the hand;
// a short stack keeps the fixed scales (the test above).
TEST_F(FinishServingTest, ATallStackIsShrunkToTheServedHeightOnTheGlideAndInTheHand) {
  StartLevel({"Vanilla", "Choco"});
  std::vector<const char*> thirty(30, "Vanilla");
  for (const char* piece : thirty) Collect({piece});
  ASSERT_EQ(Runner().Icecreams()->transform().childCount(), 30u);
  const float height = served::StackHeight(Runner());
  EXPECT_NEAR(height, Runner().Icecreams()->transform().localPosition().y + 2.0f + 0.5f * 29 + 0.25f, 1e-4f);
  const float allowed = 1.4f;
  Controller().SetServedStackHeight(allowed);

  Finish();
  Seconds(1.0f);
  Frames(1);
  const float glide = Runner().transform().localScale().y;
  EXPECT_LT(glide, 0.1f);
  EXPECT_NEAR(glide * height, allowed, 1e-3f);

  Seconds(2.2f);  // judged 2.6 s after the finish line, taken 0.5 s later
  Frames(1);
  Customer& customer = *Controller().customer();
  ASSERT_EQ(Runner().transform().parent(), &customer.Hand()->transform());
  EXPECT_LT(Runner().transform().localScale().y, 1.0f);
  EXPECT_NEAR(Runner().transform().lossyScale().y * height, allowed, 1e-3f);

  // The fitting itself: the rules' scale unless the stack would stand taller than allowed.
  struct Case {
    float rule, stackHeight, parent, maxHeight, expected;
  };
  for (const Case c : {Case{0.1f, 5, 1, 1.4f, 0.1f}, Case{0.1f, 28, 1, 1.4f, 0.05f}, Case{1, 10, 0.3f, 1.5f, 0.5f},
                       Case{1, 2, 0.3f, 1.5f, 1}, Case{0.1f, 28, 1, 0, 0.1f}}) {
    EXPECT_NEAR(served::FitScale(c.rule, c.stackHeight, c.parent, c.maxHeight), c.expected, 1e-5f) << c.stackHeight;
  }
}

TEST_F(FinishServingTest, ContinuePaysTheCoinsSavesAndTheClaimStartsANewLevel) {
  // Three complete entries, one of them legendary, and one other item: 30 - 5 + 10.
  WinPanel({"Vanilla", "Choco", "Golden"}, {"Vanilla", "Choco", "PinkVanilla", "Golden"});
  EXPECT_EQ(Controller().earnedCoins(), 35);
  EXPECT_EQ(TextOf("WinPanel/Card/WinCoinText"), "+35");
  const int saves = Saves();
  // A Ref turns false when its object is destroyed, which is how the test sees that the old scene
  // is gone. A plain reference would dangle here.
  Ref<GameController> level = Controller().Self<GameController>();

  ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
  EXPECT_EQ(Progress().Coins(), 155);
  // A lower bound, because the same press also moves the unlock progress, which may save again.
  EXPECT_GE(Saves(), saves + 1);
  EXPECT_TRUE(Shown("NewItemPanel"));
  EXPECT_FALSE(Shown("WinPanel"));

  Frames(1);
  ASSERT_TRUE(Press("NewItemPanel/Card/ClaimBtn"));
  Frames(1);
  EXPECT_FALSE(level) << "the level scene was loaded again";
  WaitForLoad();
  EXPECT_FALSE(Manager().ReloadLevel());
  // The level rose when the stack was judged. Neither the button nor the claim raises it a second
  // time.
  EXPECT_EQ(Progress().Level(), 8);
  EXPECT_EQ(Progress().Coins(), 155);
}

TEST_F(FinishServingTest, MultipliedCoinsWithoutAdvertsArePaidAtOnceThreeTimesInTheBestZone) {
  struct Case {
    float needle;
    int paid;
  };
  for (const Case& c : {Case{0.7f, 105}, Case{0.8f, 105}, Case{0.69f, 70}, Case{0.81f, 70}}) {
    SCOPED_TRACE(c.needle);
    WinPanel({"Vanilla", "Choco", "Golden"}, {"Vanilla", "Choco", "PinkVanilla", "Golden"});
    Progress().SetNoAds(true);
    Progress().SetUnlockPercent(0);
    Manager().SetLevelFinishedCount(3);
    Frames(1);  // the button is offered from the next frame: the reward comes at once now
    UiObj("WinPanel/Card/CoinRate").GetComponent<Animator>()->Play("Sweep", c.needle);
    const int coins = Progress().Coins();
    const int saves = Saves();

    ASSERT_TRUE(Press("WinPanel/Card/Win2XBtn"));
    EXPECT_EQ(Controller().earnCoinRate(), c.paid / 35);
    EXPECT_EQ(Controller().paidCoinRate(), c.paid / 35);
    EXPECT_EQ(Progress().Coins(), coins + c.paid);
    EXPECT_EQ(Manager().LevelFinishedCount(), 0);
    EXPECT_GE(Saves(), saves + 1);
    EXPECT_EQ(TextOf("WinPanel/Card/WinCoinText"), "+" + std::to_string(c.paid));
    EXPECT_TRUE(Shown("NewItemPanel"));
    EXPECT_EQ(journal.Count("ads.rv.show"), 0) << "no video without adverts";
  }
}

TEST_F(FinishServingTest, MultipliedCoinsWithAdvertsArePaidOnceWhenTheVideoRewards) {
  WinPanel({"Vanilla", "Choco"}, {"Vanilla", "Choco"});
  fakeAds().rvReady = true;
  Frames(1);  // the button is offered from the next frame
  UiObj("WinPanel/Card/CoinRate").GetComponent<Animator>()->Play("Sweep", 0.75f);
  ASSERT_TRUE(Press("WinPanel/Card/Win2XBtn"));
  EXPECT_EQ(Progress().Coins(), 120) << "the coins wait for the reward";
  EXPECT_TRUE(Shown("WinPanel"));
  Seconds(1.1f);
  EXPECT_EQ(journal.Count("ads.rv.show"), 1);

  Manager().SetLevelFinishedCount(2);
  Controller().ads()->OnRewardedAdLoad.Raise("x2_coin_endlevel");
  EXPECT_TRUE(Log::Contains("--Rewarded--x2_coin_endlevel"));
  EXPECT_EQ(Progress().Coins(), 120 + 60);
  EXPECT_EQ(Controller().paidCoinRate(), 3);
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_FALSE(Shown("WinPanel/Card/Win2XBtn"));
  EXPECT_TRUE(Shown("NewItemPanel"));
  const int percent = Progress().UnlockPercent();

  // A second reward for the same level pays nothing more and advances nothing.
  Controller().ads()->OnRewardedAdLoad.Raise("x2_coin_endlevel");
  EXPECT_EQ(Progress().Coins(), 180);
  EXPECT_EQ(Progress().UnlockPercent(), percent);
}

// The multiplied-coins button is offered only while a press can play its video (or, without
// adverts, pays at once): with no video ready or its placement held back by the ad service's
// caps it is not there; it comes and goes with the video while the panel is up.
TEST_F(FinishServingTest, TheMultipliedCoinsButtonShowsOnlyWhileItCanPayOut) {
  WinPanel({"Vanilla", "Choco"}, {"Vanilla", "Choco"});
  EXPECT_TRUE(Shown("WinPanel/Card/WinBtn"));
  EXPECT_FALSE(Shown("WinPanel/Card/Win2XBtn")) << "no video is ready";
  EXPECT_FALSE(Press("WinPanel/Card/Win2XBtn"));
  struct Step {
    bool ready;
    bool capped;
    bool noAds;
    bool shown;
  };
  for (const Step& step : {Step{true, false, false, true}, Step{true, true, false, false},
                           Step{false, false, true, true}, Step{false, false, false, false}}) {
    fakeAds().rvReady = step.ready;
    fakeAds().cappedPlacements.clear();
    if (step.capped) fakeAds().cappedPlacements.insert("x2_coin_endlevel");
    Progress().SetNoAds(step.noAds);
    Frames(1);
    EXPECT_EQ(Shown("WinPanel/Card/Win2XBtn"), step.shown)
        << "ready " << step.ready << ", capped " << step.capped << ", without adverts " << step.noAds;
    // The meter belongs to the offer; without it the panel reads "Continue", not "No, thanks".
    EXPECT_EQ(Shown("WinPanel/Card/CoinRate"), step.shown);
    EXPECT_EQ(Shown("WinPanel/Card/WinBtn/Caption"), step.shown);
    EXPECT_EQ(Shown("WinPanel/Card/WinBtn/Plain"), !step.shown);
  }
  EXPECT_EQ(journal.Count("analytics.design Ads"), 0) << "offering asks for no video";
}

TEST_F(FinishServingTest, WithoutARewardTheContinueButtonStillPaysThePlainCoins) {
  WinPanel({"Vanilla", "Choco"}, {"Vanilla", "Choco"});
  fakeAds().rvReady = true;  // a video is offered, but its reward never comes
  Frames(1);
  ASSERT_TRUE(Press("WinPanel/Card/Win2XBtn"));
  Seconds(2.0f);
  EXPECT_TRUE(Shown("WinPanel"));
  ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
  EXPECT_EQ(Progress().Coins(), 140);
  EXPECT_EQ(Controller().paidCoinRate(), 1) << "the meter's multiplier was never paid";
  EXPECT_TRUE(Shown("NewItemPanel"));
}

TEST_F(FinishServingTest, TheUnlockStepIsFiftyUpToLevelFourAndDrawnFromLevelFive) {
  struct Case {
    int level;
    bool fifty;
  };
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.level);
    WinPanel({"Vanilla"}, {"Vanilla"});
    // As if the level before this win had been c.level.
    Progress().SetUnlockPercent(0);
    Progress().SetToUnlockData(nullptr);
    Progress().SetLevel(c.level + 1);
    UnlockChartRow("Umbrella", c.level + 1);
    world.random().Seed(SeedForStep(0));  // the smallest step, 20, when it is drawn
    ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
    EXPECT_EQ(Progress().ToUnlockData(), Rec("Umbrella"));
    EXPECT_EQ(Progress().UnlockPercent(), c.fifty ? 50 : 20);
    EXPECT_EQ(TextOf("NewItemPanel/Card/ClaimBtn/ClaimBtnText"), "Continue");
  }
}

TEST_F(FinishServingTest, ReachingAHundredUnlocksTheItemAndStartsAgainFromNothing) {
  WinPanel({"Vanilla"}, {"Vanilla"});
  Progress().SetUnlockPercent(80);
  Progress().SetToUnlockData(Rec("Umbrella"));
  // Step 1 is 20 + 5 x 1 = 25, which takes 80 to 105.
  world.random().Seed(SeedForStep(1));  // 25
  ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
  EXPECT_EQ(Progress().UnlockPercent(), 0) << "the 5 above 100 are dropped";
  EXPECT_EQ(Progress().ToUnlockData(), nullptr);
  // One item was unlocked before, and the umbrella is added behind it.
  ASSERT_EQ(Progress().ItemsData().size(), 2u);
  EXPECT_EQ(Progress().ItemsData().back(), Rec("Umbrella"));
  EXPECT_EQ(TextOf("NewItemPanel/Card/ClaimBtn/ClaimBtnText"), "Claim");
  // Saved with it: the next run knows the item.
  Progress().SaveToFile(false);
  // Unlocked items are also kept as names, and this list is looked at after a save.
  EXPECT_NE(std::find(Progress().UnlockedItemsName().begin(), Progress().UnlockedItemsName().end(), "Umbrella"),
            Progress().UnlockedItemsName().end());
}

TEST_F(FinishServingTest, WithNothingToUnlockTheLevelReloadsAtOnce) {
  WinPanel({"Vanilla"}, {"Vanilla"});
  Progress().SetUnlockPercent(0);
  Progress().SetToUnlockData(nullptr);
  UnlockChartRow("Candy", Progress().Level());  // already unlocked: nothing to offer
  Ref<GameController> level = Controller().Self<GameController>();
  const int saves = Saves();
  ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
  EXPECT_FALSE(Shown("NewItemPanel"));
  EXPECT_EQ(Progress().UnlockPercent(), 0);
  EXPECT_EQ(Progress().ToUnlockData(), nullptr);
  EXPECT_EQ(Saves(), saves + 2) << "the coins, then the reset";
  // The scene is replaced at the end of a frame, so the old controller lives until this step.
  Frames(1);
  EXPECT_FALSE(level);
}

}  // namespace
}  // namespace sundae::test
