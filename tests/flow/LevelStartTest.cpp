// The level controller from the scene's load to the customer's bubble: partners, the
// load-completed sequence on the first and on a later level, the shutter, the interstitial
// rule, the banner and the event wiring.
#include <gtest/gtest.h>

#include <vector>

#include "FlowFixture.h"
#include "ads/AdsManager.h"
#include "data/IcecreamData.h"
#include "level/LevelGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Text.h"
#include "ui/MusicManager.h"

namespace sundae::test {
namespace {

// Drives the level scene through the shared fixture and checks what the controller has done at
// three moments: when the scene is created, after its first frame and after the load wait.
// LoadLevel creates the first scene, and WaitForLoad runs it until the load-completed sequence is
// over, so values placed between the two are what that sequence reads. ReloadLevelScene stands for
// a later level, where the same sequence has already run when the call returns. Advert calls are
// read from a journal, which tests clear when earlier calls would spoil a count.
class LevelStartTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BuildContent();
  }
  float ShutterY() { return Obj("ShopWindow/Shield").transform().localPosition().y; }
  // Index in the journal of the first call that starts with `prefix`, or -1.
  int FirstCall(const std::string& prefix) {
    auto calls = journal.Calls();
    // The position found is used to compare the order of two calls, so the scan stops at the
    // earliest match.
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LevelStartTest, FirstLevelOfRunLoadsAfterTheFirstFrameAndSetsTheLevelUp) {
  LoadLevel();
  GameController& gc = Controller();
  EXPECT_EQ(gc.dataManager().Get(), &Manager());
  EXPECT_TRUE(gc.levelGenerator());
  EXPECT_TRUE(gc.ads());
  EXPECT_TRUE(gc.music());
  EXPECT_TRUE(gc.isGameOver);
  // The record is still re-linking its names: nothing is set up yet.
  EXPECT_TRUE(gc.m_currentOrder->empty());
  // This flag reads false here and true after the wait, so the pair shows that the sequence ran
  // during the wait and not at scene creation.
  EXPECT_FALSE(Manager().FirstTime());

  Frames(1);
  EXPECT_EQ(journal.Count("ads.banner.show bbbbbbbbbbbbbbb1"), 1) << "banner on the first frame";
  WaitForLoad();

  EXPECT_TRUE(Manager().FirstTime());
  // Before the order is accepted the runner may only shift sideways, within 0.3 of the middle.
  // Pressing the order-start button later widens this to 1.2 and lets it run.
  EXPECT_FALSE(Runner().canMoveForward());
  EXPECT_TRUE(Runner().canMoveRightLeft());
  EXPECT_FLOAT_EQ(Runner().minX(), -0.3f);
  EXPECT_FLOAT_EQ(Runner().maxX(), 0.3f);
  // This has to be an ASSERT: the next line calls front(), which is undefined on an empty list.
  ASSERT_FALSE(gc.m_currentOrder->empty());
  EXPECT_NE(dynamic_cast<const IcecreamData*>(gc.m_currentOrder->front()), nullptr);
  // Both sides are handles, so this compares identity. A copy with equal entries would fail.
  EXPECT_EQ(Progress().Order(), gc.m_currentOrder) << "the record refers to the controller's own list";
  EXPECT_FALSE(Manager().LevelChunksIndexes().empty()) << "the track is built";
  EXPECT_EQ(Obj("Canvas/CoinPanel/CoinText").GetComponent<Text>()->text(), "120");
  EXPECT_EQ(Obj("Canvas/LevelText").GetComponent<Text>()->text(), "Level 7");
  EXPECT_EQ(gc.orderCamPos(), Obj("OrderCamera").transform().position());
  EXPECT_TRUE(gc.customer());
  EXPECT_EQ(journal.Count("ads.inter.show"), 0) << "no level was finished before";
}

TEST_F(LevelStartTest, ShutterSlidesOpenOnTheFirstLevelAndIsPlacedOpenOnTheNext) {
  LoadLevel();
  WaitForLoad();
  // The starting height is sampled rather than fixed, because the shutter may already have moved
  // during the load wait.
  const float start = ShutterY();
  EXPECT_LT(start, 2.0f);
  Seconds(0.5f);
  EXPECT_GT(ShutterY(), start);
  EXPECT_LT(ShutterY(), Shop::kOpenY);
  // With the half second above this makes 1.05 s, enough for the slide to end exactly on the open
  // height.
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(ShutterY(), Shop::kOpenY);
  // Opening must change the height alone. The x here and the z after the reload would expose code
  // that writes a whole new position.
  EXPECT_FLOAT_EQ(Obj("ShopWindow/Shield").transform().localPosition().x, 3.0f);

  ReloadLevelScene();
  EXPECT_FLOAT_EQ(ShutterY(), Shop::kOpenY) << "placed open while the scene opens";
  EXPECT_FLOAT_EQ(Obj("ShopWindow/Shield").transform().localPosition().z, 2.0f);
}

TEST_F(LevelStartTest, LaterLevelRunsTheSequenceInsideCreationBeforeTheFirstFrame) {
  LoadLevel();
  WaitForLoad();
  // These raw addresses are kept across the reload only to be compared with the new controller's
  // partners.
  DataManager* survivor = &Manager();
  AdsManager* ads = Controller().ads().Get();
  // One finished level makes the interstitial due. The sequence sets the count back to 0, which is
  // checked below.
  Manager().SetLevelFinishedCount(1);
  fakeAds().interReady = true;
  // The first scene has already shown its banner, so without this the count of 0 expected before
  // the first frame would fail.
  journal.Clear();

  ReloadLevelScene();  // the new scene's objects are created; no first frame has run yet
  GameController& gc = Controller();
  EXPECT_EQ(gc.dataManager().Get(), survivor) << "the data manager that outlives the scene";
  EXPECT_EQ(gc.ads().Get(), ads);
  EXPECT_FALSE(gc.m_currentOrder->empty());
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_EQ(journal.Count("ads.inter.show aaaaaaaaaaaaaaa1"), 1);
  EXPECT_EQ(journal.Count("ads.banner.show"), 0);
  ASSERT_TRUE(gc.customer());
  EXPECT_TRUE(gc.customer()->BodyAnimator()->GetBool("Walk")) << "the customer walks while the scene opens";

  Frames(1);
  // The interstitial is known to be in the journal from the count above. A missing banner would
  // give -1, which is not greater than its index, so the check fails in that case too.
  EXPECT_GT(FirstCall("ads.banner.show"), FirstCall("ads.inter.show"))
      << "interstitial first, banner on the first frame";
}

// One row of the rule: the finished count and advert switch going in, then the count left behind
// and the number of interstitials shown.
struct InterstitialCase {
  int finishedCount;
  bool noAds;
  int countAfter;
  int shown;
};

class InterstitialRuleTest : public LevelStartTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRuleTest, FollowsTheFinishedCountUnlessAdvertsAreOff) {
  const InterstitialCase c = GetParam();
  // An advert is made ready in every case, so a row that expects none tests the rule and not a
  // lack of adverts.
  fakeAds().interReady = true;
  LoadLevel();
  // Both values must be set before the wait, since the first level's sequence reads them there.
  Manager().SetLevelFinishedCount(c.finishedCount);
  Progress().SetNoAds(c.noAds);
  WaitForLoad();
  EXPECT_EQ(Manager().LevelFinishedCount(), c.countAfter);
  EXPECT_EQ(journal.Count("ads.inter.show"), c.shown);
  // The switch also decides the banner call: with adverts off a hide is journalled where a show
  // would be.
  EXPECT_EQ(journal.Count(c.noAds ? "ads.banner.hide" : "ads.banner.show"), 1);
}

// Counts 1 and 2 both show one interstitial and go back to 0. With adverts off the count of 2
// stays at 2, so the rule leaves it alone instead of clearing it.
INSTANTIATE_TEST_SUITE_P(Counts, InterstitialRuleTest,
                         ::testing::Values(InterstitialCase{0, false, 0, 0}, InterstitialCase{1, false, 0, 1},
                                           InterstitialCase{2, false, 0, 1}, InterstitialCase{2, true, 2, 0}));

TEST_F(LevelStartTest, AdServiceReadyLogsAndShowsTheBannerUnlessAdvertsAreOff) {
  LoadLevel();
  WaitForLoad();
  // Drops the banner call made while the level loaded, so the single show counted below comes from
  // the raised event.
  journal.Clear();
  Controller().ads()->OnInit.Raise();
  EXPECT_TRUE(Log::Contains("--ADS INIT--"));
  EXPECT_EQ(journal.Count("ads.banner.show"), 1);
  Progress().SetNoAds(true);
  Controller().ads()->OnInit.Raise();
  EXPECT_EQ(journal.Count("ads.banner.hide"), 1);
}

// The handler counts of the 26 events the controller listens to, in its order.
std::vector<size_t> SubscriptionCounts(GameController& gc) {
  AdsManager& a = *gc.ads();
  Player& p = *gc.player();
  UiController& u = *gc.ui();
  // The last four events belong to the world and not to an object, hence the lookup by world. The
  // tests compare the whole vector, so a change to this list needs the same change to the 26
  // there.
  return {a.OnInit.Count(),
          a.OnRewardedAdLoad.Count(),
          p.OnGetIcecream.Count(),
          p.OnEnterPit.Count(),
          p.OnExitPit.Count(),
          p.OnEnterPowerZone.Count(),
          p.OnExitPowerZone.Count(),
          p.OnEnterSauceZone.Count(),
          p.OnExitSauceZone.Count(),
          p.OnEnterProgMechine.Count(),
          p.OnEnterGate.Count(),
          p.OnObsHit.Count(),
          p.OnEnterFinishLine.Count(),
          u.OnStartBtnClick.Count(),
          u.OnWinBtnClick.Count(),
          u.OnWin2XBtnClick.Count(),
          u.OnLooseBtnClick.Count(),
          u.OnReloadBtnClick.Count(),
          u.OnClaimBtnClick.Count(),
          u.OnOrderStartBtnClick.Count(),
          u.OnReviveBtnClicked.Count(),
          u.OnReviveCancelBtnClicked.Count(),
          Icecream::OnSpawn.In(gc.world()).Count(),
          Sauce::OnPouringSauce.In(gc.world()).Count(),
          Powder::OnPouringPowder.In(gc.world()).Count(),
          Holder::OnSpawn.In(gc.world()).Count()};
}

TEST_F(LevelStartTest, SubscribesTheTwentySixEventsWhileEnabledOnly) {
  LoadLevel();
  WaitForLoad();
  GameController& gc = Controller();
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 1));
  // Disabling must remove every handler, or enabling again would leave two on an event and each
  // would run twice.
  gc.SetEnabled(false);
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 0));
  gc.SetEnabled(true);
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 1)) << "enabling again does not add twice";
}

TEST_F(LevelStartTest, StartButtonChangesNothingInTheController) {
  LoadLevel();
  WaitForLoad();
  ASSERT_TRUE(PressButton(Obj("Canvas/StartPanel/StartBtn")));
  Frames(1);
  // The controller does listen to this button, yet the run stays stopped. It is the order-start
  // button that begins it.
  EXPECT_TRUE(Controller().isGameOver);
  EXPECT_FALSE(Runner().canMoveForward());
  EXPECT_FALSE(Obj("Canvas/StartPanel").activeSelf()) << "the interface's own step";
}

}  // namespace
}  // namespace sundae::test
