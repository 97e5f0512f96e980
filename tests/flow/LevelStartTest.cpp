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

// The hand-made content is registered in SetUp but no scene is loaded there, so each test decides
// what to set before the load, between the load and the first frame, and after the progress record
// has arrived.
class LevelStartTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BuildContent();
  }
  // Looks the shield up afresh on every call, because a reload builds a new level tree and a kept
  // reference would point into the old one.
  float ShutterY() { return Obj("ShopWindow/Shield").transform().localPosition().y; }
  // Index in the journal of the first call that starts with `prefix`, or -1.
  int FirstCall(const std::string& prefix) {
    // Matching at position 0 only makes this a starts-with test, so "ads.banner.show" finds the
    // entry that goes on with the ad unit id. A missing call gives -1, which sorts before every
    // real index; an order check with the expected earlier call on the left therefore needs a
    // count check beside it.
    auto calls = journal.Calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LevelStartTest, FirstLevelOfRunLoadsAfterTheFirstFrameAndSetsTheLevelUp) {
  LoadLevel();
  GameController& gc = Controller();
  // Compares addresses: the controller must hold the very manager that the scene search finds.
  EXPECT_EQ(gc.dataManager().Get(), &Manager());
  EXPECT_TRUE(gc.levelGenerator());
  EXPECT_TRUE(gc.ads());
  EXPECT_TRUE(gc.music());
  EXPECT_TRUE(gc.gameOver());
  // The record is still re-linking its names: nothing is set up yet.
  EXPECT_TRUE(gc.currentOrder().empty());
  // This flag flips to true once the load-completed sequence has run, so checking both sides of
  // the wait shows when that happens.
  EXPECT_FALSE(Manager().FirstTime());

  Frames(1);
  EXPECT_EQ(journal.Count("ads.banner.show bbbbbbbbbbbbbbb1"), 1) << "banner on the first frame";
  WaitForLoad();

  EXPECT_TRUE(Manager().FirstTime());
  // Until the run starts the runner is held in the forward direction but can still be steered,
  // within 0.3 to either side of the centre.
  EXPECT_FALSE(Runner().canMoveForward());
  EXPECT_TRUE(Runner().canMoveRightLeft());
  EXPECT_FLOAT_EQ(Runner().minX(), -0.3f);
  EXPECT_FLOAT_EQ(Runner().maxX(), 0.3f);
  ASSERT_FALSE(gc.currentOrder().empty());
  EXPECT_NE(dynamic_cast<const IcecreamData*>(gc.currentOrder().front()), nullptr);
  // An address comparison, so a copy of the order with equal entries would fail here.
  EXPECT_EQ(Progress().Order().get(), &gc.currentOrder()) << "the record refers to the controller's own list";
  EXPECT_FALSE(Manager().LevelChunksIndexes().empty()) << "the track is built";
  // The 120 coins and level 7 come from the Progress record in the fixture's content.
  EXPECT_EQ(Obj("Canvas/CoinPanel/CoinText").GetComponent<Text>()->text(), "120");
  EXPECT_EQ(Obj("Canvas/LevelText").GetComponent<Text>()->text(), "Level 7");
  EXPECT_EQ(gc.orderCamPos(), Obj("OrderCamera").transform().position());
  EXPECT_TRUE(gc.customer());
  EXPECT_EQ(journal.Count("ads.inter.show"), 0) << "no level was finished before";
}

TEST_F(LevelStartTest, ShutterSlidesOpenOnTheFirstLevelAndIsPlacedOpenOnTheNext) {
  LoadLevel();
  WaitForLoad();
  // The shield starts at y 1.4 in the level tree, but the slide may already have begun by the time
  // the wait returns, so the start is only bounded from above.
  const float start = ShutterY();
  EXPECT_LT(start, 2.0f);
  Seconds(0.5f);
  EXPECT_GT(ShutterY(), start);
  EXPECT_LT(ShutterY(), Shop::kOpenY);
  // Together with the half second before, 1.05 seconds have passed, by which time the slide must
  // have ended exactly at the open height. The sideways position must stay at the tree's 3.
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(ShutterY(), Shop::kOpenY);
  EXPECT_FLOAT_EQ(Obj("ShopWindow/Shield").transform().localPosition().x, 3.0f);

  // The reload happens at the end of the single frame stepped here, leaving no time for a slide,
  // so an open shutter can only have been placed.
  ReloadLevelScene();
  EXPECT_FLOAT_EQ(ShutterY(), Shop::kOpenY) << "placed open while the scene opens";
  EXPECT_FLOAT_EQ(Obj("ShopWindow/Shield").transform().localPosition().z, 2.0f);
}

TEST_F(LevelStartTest, LaterLevelRunsTheSequenceInsideCreationBeforeTheFirstFrame) {
  LoadLevel();
  WaitForLoad();
  // These raw pointers are used again after the reload, when the scene has instantiated its
  // manager templates a second time. The new controller must bind to the first pair, not to the
  // newcomers.
  DataManager* survivor = &Manager();
  AdsManager* ads = Controller().ads().Get();
  // The count must be in place before the reload, because on a later level the sequence that reads
  // and resets it runs while the objects are being created.
  Manager().SetLevelFinishedCount(1);
  fakeAds().interReady = true;
  // Drops the first level's calls; otherwise its banner would break the zero count expected below.
  journal.Clear();

  ReloadLevelScene();  // the new scene's objects are created; no first frame has run yet
  GameController& gc = Controller();
  EXPECT_EQ(gc.dataManager().Get(), survivor) << "the data manager that outlives the scene";
  EXPECT_EQ(gc.ads().Get(), ads);
  EXPECT_FALSE(gc.currentOrder().empty());
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_EQ(journal.Count("ads.inter.show aaaaaaaaaaaaaaa1"), 1);
  EXPECT_EQ(journal.Count("ads.banner.show"), 0);
  ASSERT_TRUE(gc.customer());
  EXPECT_TRUE(gc.customer()->BodyAnimator()->GetBool("Walk")) << "the customer walks while the scene opens";

  // This count also guards the order check after it, which would pass with -1 if the level had
  // never been reported.
  EXPECT_EQ(journal.Count("ads.level " + std::to_string(Progress().Level())), 1);
  EXPECT_LT(FirstCall("ads.level"), FirstCall("ads.inter.show")) << "the ad service hears the level before the ask";

  Frames(1);
  EXPECT_GT(FirstCall("ads.banner.show"), FirstCall("ads.inter.show"))
      << "interstitial first, banner on the first frame";
}

// The first two fields are set before the progress record loads; the last two are the finished
// count and the number of interstitials expected afterwards.
struct InterstitialCase {
  int finishedCount;
  bool noAds;
  int countAfter;
  int shown;
};

class InterstitialRuleTest : public LevelStartTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRuleTest, FollowsTheFinishedCountUnlessAdvertsAreOff) {
  const InterstitialCase c = GetParam();
  fakeAds().interReady = true;
  LoadLevel();
  // Both values are set after the scene exists but before any frame runs, so they are in place for
  // the first-frame banner and for the sequence that follows the record's load.
  Manager().SetLevelFinishedCount(c.finishedCount);
  Progress().SetNoAds(c.noAds);
  WaitForLoad();
  EXPECT_EQ(Manager().LevelFinishedCount(), c.countAfter);
  EXPECT_EQ(journal.Count("ads.inter.show"), c.shown);
  EXPECT_EQ(journal.Count(c.noAds ? "ads.banner.hide" : "ads.banner.show"), 1);
}

// A count of 2 still gives one interstitial and resets to 0. With adverts off the same 2 is left
// untouched, nothing is shown and the banner is hidden instead.
INSTANTIATE_TEST_SUITE_P(Counts, InterstitialRuleTest,
                         ::testing::Values(InterstitialCase{0, false, 0, 0}, InterstitialCase{1, false, 0, 1},
                                           InterstitialCase{2, false, 0, 1}, InterstitialCase{2, true, 2, 0}));

TEST_F(LevelStartTest, AdServiceReadyLogsAndShowsTheBannerUnlessAdvertsAreOff) {
  LoadLevel();
  WaitForLoad();
  journal.Clear();
  Controller().ads()->OnInit.Raise();
  EXPECT_TRUE(Log::Contains("--ADS INIT--"));
  EXPECT_EQ(journal.Count("ads.banner.show"), 1);
  // The setting is read each time the event is raised, so the second raise hides the banner
  // without a reload.
  Progress().SetNoAds(true);
  Controller().ads()->OnInit.Raise();
  EXPECT_EQ(journal.Count("ads.banner.hide"), 1);
}

// The handler counts of the 26 events the controller listens to, in its order.
std::vector<size_t> SubscriptionCounts(GameController& gc) {
  AdsManager& a = *gc.ads();
  Player& p = *gc.player();
  UiController& u = *gc.ui();
  // The order is two ad events, eleven of the runner, nine of the interface and four looked up
  // through the world rather than an instance. A mismatch can be traced by index: entry 13 is the
  // start button.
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
  // Exactly one handler each also means that nothing else in this level listens to these events.
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 1));
  gc.SetEnabled(false);
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 0));
  gc.SetEnabled(true);
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 1)) << "enabling again does not add twice";
}

// A controller that lacks a partner says which in one log line and stays switched off: it
// neither loads the progress nor holds the runner nor listens to anything.
TEST_F(LevelStartTest, WithoutAPartnerTheControllerRefusesToRunAndNamesIt) {
  // The templates were stored by SetUp; this scene leaves out only the music one, so the sound
  // player is the single missing partner.
  const Template& data = *store().Find<Template>("Test/DataManager");
  const Template& ads = *store().Find<Template>("Test/Ads");
  const Template& level = *store().Find<Template>("Test/Level");
  world.RegisterScene("LevelWithoutSound", [&](World& w) {
    Instantiate(w, data);
    Instantiate(w, ads);
    Instantiate(w, level);
  });
  world.LoadSceneImmediately("LevelWithoutSound");
  GameController& gc = Controller();
  EXPECT_TRUE(gc.refused());
  EXPECT_TRUE(Log::Contains(
      "GameController on \"Controller\" cannot run and stays switched off: missing a sound player (MusicManager)"));
  EXPECT_FALSE(Log::Contains("Load ")) << "the progress record is not asked to load";
  // The helper dereferences the ads manager, the runner and the interface, so it works on a
  // refused controller only because those three are present here.
  EXPECT_EQ(SubscriptionCounts(gc), std::vector<size_t>(26, 0));
  // Gives a load or a customer's entrance time to happen, so that the checks for their absence
  // mean something.
  Seconds(1.1f);
  EXPECT_FALSE(Progress().m_firstTimeLoadFile);
  EXPECT_TRUE(gc.currentOrder().empty());
  EXPECT_TRUE(Runner().canMoveForward()) << "nobody holds the runner";
  EXPECT_FALSE(gc.customer()) << "nor walks a customer in";

  // One made by code without its scene's references names each, with the content check's words.
  Log::Clear();
  // The earlier scene's data and ads managers are still in the world, so the sound player is again
  // the only manager named; the other complaints concern unset references.
  GameController& bare = world.CreateObject("Bare").AddComponent<GameController>();
  EXPECT_TRUE(bare.refused());
  // All complaints must be joined into one log line, whose parts are then searched for separately
  // so that a failure names the missing one.
  ASSERT_EQ(Log::Lines().size(), 1u);
  const std::string& line = Log::Lines()[0];
  for (const char* fragment :
       {"GameController on \"Bare\" cannot run and stays switched off: missing a sound player (MusicManager)",
        "; m_player: the level controller needs the runner", "; m_ui: the level controller needs the interface",
        "; m_cam: the level controller needs the follow camera",
        "; m_orderCam: the level controller needs the order camera",
        "; m_shop: the level controller needs the shop window's shutter", "; m_customers: needs at least 1 entry",
        "; m_customerInfontPos: the level controller needs the serving point"})
    EXPECT_NE(line.find(fragment), std::string::npos) << fragment << "\n in: " << line;
}

TEST_F(LevelStartTest, StartButtonChangesNothingInTheController) {
  LoadLevel();
  WaitForLoad();
  ASSERT_TRUE(PressButton(Obj("Canvas/StartPanel/StartBtn")));
  Frames(1);
  // The run begins with the order-start button, not this one, so the game-over state and the hold
  // on the runner must both survive the press.
  EXPECT_TRUE(Controller().gameOver());
  EXPECT_FALSE(Runner().canMoveForward());
  EXPECT_FALSE(Obj("Canvas/StartPanel").activeSelf()) << "the interface's own step";
}

}  // namespace
}  // namespace sundae::test
