// A failed stack at the customer: the revive offer with and without adverts, the repair of
// the stack it grants, the refusal, the lost level with its coins and saves, the replay of
// the same level, and the reload button during the run.
#include <gtest/gtest.h>

#include "CollectionFixture.h"
#include "platform/anim/Animator.h"
#include "platform/services/LocalAdProvider.h"

namespace sundae::test {
namespace {

using Strings = std::vector<std::string>;

class FinishReviveTest : public StackFlowTest {
 protected:
  // Plays a level to the revive offer: order and stack as given.
  void ReviveOffer(const std::vector<const char*>& order, const std::vector<const char*>& stack) {
    StartLevel(order);
    Collect(stack);
  }
  void Serve() {
    FinishAndJudge();
    ASSERT_FALSE(Controller().judged());
    ASSERT_TRUE(Shown("RevivePanel"));
  }
  void Grain(size_t piece) { world.CreateObject("Grain", &Piece(piece).transform()); }
  void ReviveReward() { Controller().ads()->OnRewardedAdLoad.Raise("revive_endlevel"); }
};

TEST_F(FinishReviveTest, ARefusedOrExpiredReviveLosesThePaysTheCoinsAndDropsTheStack) {
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "countdown ran out");
    ReviveOffer({"Vanilla", "Choco", "Caramel"}, {"Vanilla", "PinkVanilla"});
    Serve();  // one complete entry and one other item: no win
    const int coins = Progress().Coins();
    const int level = Progress().Level();
    if (refuse) {
      ASSERT_TRUE(Press("RevivePanel/Card/ReviveCancelBtn"));
    } else {
      Seconds(5.0f);
    }
    Frames(1);
    EXPECT_FALSE(Shown("RevivePanel"));
    ASSERT_TRUE(Controller().judged());
    EXPECT_FALSE(Controller().judgedWin());

    const int saves = Saves();
    Seconds(0.5f);
    EXPECT_EQ(Progress().Coins(), coins + 5) << "paid at once: 10 - 5";
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_EQ(Progress().Level(), level);
    Seconds(2.2f);
    Frames(1);
    // The stack falls from the hand.
    const GameObject& hand = *Controller().customer()->Hand();
    EXPECT_EQ(Runner().transform().parent(), nullptr);
    EXPECT_FALSE(Runner().animator()->enabled());
    EXPECT_NEAR(glm::distance(Runner().transform().position(), hand.transform().position()), 0, 0.05f);
    EXPECT_EQ(StackParent().childCount(), 0u);
    EXPECT_TRUE(Shown("LosePanel"));
    EXPECT_EQ(TextOf("LosePanel/Card/LooseCoinText"), "+5");
  }
}

TEST_F(FinishReviveTest, TheLoseButtonReplaysTheSameOrderCustomerClothAndTrack) {
  ReviveOffer({"Vanilla", "Choco"}, {"PinkVanilla"});
  const DataList order = Controller().currentOrder();
  const int customer = Manager().CustomerIndex();
  const int cloth = Manager().CustomerCloth();
  const std::vector<std::string> chunks = Manager().LevelChunksIndexes();
  FinishAndJudge();  // nothing a revive could save: the loss comes at once
  ASSERT_TRUE(Controller().judged());
  Seconds(3.0f);
  ASSERT_TRUE(Shown("LosePanel"));
  const int saves = Saves();
  ASSERT_TRUE(Press("LosePanel/Card/LoseBtn"));
  EXPECT_TRUE(Manager().ReloadLevel());
  EXPECT_EQ(Saves(), saves + 1);

  world.random().Seed(99);  // other draws, the same level
  Frames(1);
  WaitForLoad();
  EXPECT_EQ(Controller().currentOrder(), order);
  EXPECT_EQ(Manager().CustomerIndex(), customer);
  EXPECT_EQ(Manager().CustomerCloth(), cloth);
  EXPECT_EQ(Controller().customer()->clothIndex(), cloth);
  EXPECT_EQ(Manager().LevelChunksIndexes(), chunks);
  EXPECT_EQ(Progress().Coins(), 120) << "0 coins were earned, and kept";
}

// The revive is offered only where removing the wrong pieces (and putting right a wrong powder,
// sauce or topping) wins the level, and then it does; with or without adverts, a stack no
// revive can save is lost at once, with what it earned.
TEST_F(FinishReviveTest, TheReviveIsOfferedOnlyWhereItWinsTheLevel) {
  struct Case {
    const char* what;
    std::vector<const char*> order;
    std::vector<const char*> stack;
    const char* powderOnFirst;  // dressings of the first piece
    const char* sauceOnFirst;
    bool offered;
    int coins;  // earned by the stack as served
  };
  const Case cases[] = {
      {"an empty stack", {"Vanilla", "Choco"}, {}, nullptr, nullptr, false, 0},
      {"nothing the order asks for", {"Vanilla", "Choco"}, {"PinkVanilla"}, nullptr, nullptr, false, 0},
      {"a bad item and nothing ordered", {"Vanilla", "Choco"}, {"Poop", "PinkVanilla"}, nullptr, nullptr, false, 0},
      {"an ordered and a wrong scoop", {"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"}, nullptr, nullptr, true, 5},
      {"an ordered scoop under a bad item", {"Vanilla", "Choco"}, {"Vanilla", "Poop"}, nullptr, nullptr, true, 0},
      {"an ordered scoop with a wrong powder", {"Vanilla", "Rainbow"}, {"Vanilla"}, "PinkDust", nullptr, true, 5},
      // The revive puts right one record of a piece: the wrong sauce under the powder stays.
      {"a wrong powder and a wrong sauce on one piece", {"Vanilla"}, {"Vanilla"}, "PinkDust", "Caramel", false, 0},
  };
  for (bool noAds : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (noAds ? ", without adverts" : ", with adverts"));
      ReviveOffer(c.order, c.stack);
      if (c.powderOnFirst) Dress(0, nullptr, c.powderOnFirst, nullptr);
      if (c.sauceOnFirst) Dress(0, c.sauceOnFirst, nullptr, nullptr);
      Progress().SetNoAds(noAds);
      const int coins = Progress().Coins();
      FinishAndJudge();
      EXPECT_EQ(Shown("RevivePanel"), c.offered);
      EXPECT_EQ(Controller().judged(), !c.offered);
      if (c.offered && noAds) {
        // An offered revive wins.
        ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
        Seconds(0.6f);
        ASSERT_TRUE(Controller().judged());
        EXPECT_TRUE(Controller().judgedWin());
        continue;
      }
      if (c.offered) {
        ASSERT_TRUE(Press("RevivePanel/Card/ReviveCancelBtn"));
      }
      Seconds(0.5f);
      ASSERT_TRUE(Controller().judged());
      EXPECT_FALSE(Controller().judgedWin());
      EXPECT_EQ(Progress().Coins(), coins + c.coins) << "what the stack earned is paid";
      Seconds(3.0f);
      EXPECT_TRUE(Shown("LosePanel"));
    }
}

TEST_F(FinishReviveTest, AReviveRemovesWrongScoopsAndReplacesAWrongPowderWithTheOrders) {
  ReviveOffer({"Vanilla", "Rainbow"}, {"Vanilla", "Choco", "Vanilla"});
  // The arguments after the piece index are sauce, powder and item; null leaves that one out. Only
  // the third piece gets a powder, and it is the wrong one.
  Dress(2, nullptr, "PinkDust", nullptr);
  Grain(2);
  Grain(2);
  Progress().SetNoAds(true);
  // Set above zero so that the reset made by the revive can be seen.
  Manager().SetLevelFinishedCount(2);
  // Held by reference because the index will not last: once Choco is taken out, this piece moves
  // from 2 to 1.
  Icecream& third = Piece(2);
  const float thirdY = third.transform().localPosition().y;
  Serve();  // complete {Vanilla}, other {Choco, PinkDust}
  EXPECT_EQ(Names(Controller().otherItems()), (Strings{"Choco", "PinkDust"}));

  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  EXPECT_FALSE(Shown("RevivePanel"));
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_EQ(StackParent().childCount(), 2u) << "the wrong scoop has left the stack";
  // The piece above the removed scoop sinks by 0.5 to close the gap.
  EXPECT_FLOAT_EQ(third.transform().localPosition().y, thirdY - 0.5f);
  EXPECT_EQ(third.PowderData(), Rec("Rainbow"));
  // The scoop has left the stack when the press returns, but the grains are counted only after a
  // frame has passed.
  Frames(1);
  EXPECT_EQ(third.transform().childCount(), 0u) << "grains and sauce layer alike are gone";

  // 0.45 s and 0.55 s after the press enclose the half second before the second judgement.
  Seconds(0.45f);
  EXPECT_FALSE(Controller().judged()) << "judged again half a second later";
  Seconds(0.1f);
  ASSERT_TRUE(Controller().judged());
  EXPECT_TRUE(Controller().judgedWin());
  EXPECT_TRUE(Controller().revived());
  // PinkDust was exchanged for Rainbow, so the powder entry now counts as complete and no other
  // item is left.
  EXPECT_EQ(Names(Controller().judgedComplete()), (Strings{"Vanilla", "Rainbow"}));
  EXPECT_TRUE(Controller().otherItems().empty());
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Rainbow"}));
}

TEST_F(FinishReviveTest, AReviveTakesOffASauceTheOrderHasNoneOfAndRepairsTheNextPiecesToo) {
  ReviveOffer({"Vanilla", "Choco", "Candy"}, {"Vanilla", "Choco"});
  Dress(0, "Caramel", nullptr, nullptr);
  // The layer is given full size first; otherwise the shrink to zero below would prove nothing.
  Piece(0).transform().GetChild(0)->SetLocalScale(Vec3(1));  // the poured layer
  Dress(1, nullptr, nullptr, "Umbrella");
  // Stands for the item's model, so that the exchange has a child object to deal with besides the
  // data.
  world.CreateObject("UmbrellaModel", &Piece(1).transform());
  Progress().SetNoAds(true);
  Serve();  // complete {Vanilla, Choco}, other {Caramel, Umbrella}

  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  // The order holds no sauce at all, so Caramel is cleared rather than exchanged. It does hold an
  // item, so the Umbrella on the next piece turns into Candy.
  EXPECT_EQ(Piece(0).SauceData(), nullptr);
  ASSERT_EQ(Piece(0).transform().childCount(), 1u) << "the layer stays, shrunk back";
  EXPECT_EQ(Piece(0).transform().GetChild(0)->localScale(), Vec3(0));
  EXPECT_EQ(Piece(1).ItemData(), Rec("Candy"));
  Seconds(0.6f);
  EXPECT_TRUE(Controller().judgedWin());
  EXPECT_EQ(Names(Controller().judgedComplete()), (Strings{"Vanilla", "Choco", "Candy"}));
}

TEST_F(FinishReviveTest, WithAdvertsTheReviveWaitsForTheVideosReward) {
  ReviveOffer({"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"});
  fakeAds().rvReady = true;
  Serve();
  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  EXPECT_EQ(journal.Count("ads.rv.show"), 1);
  EXPECT_TRUE(Shown("RevivePanel")) << "the offer and its countdown go on";
  // A press alone grants nothing: two seconds later the wrong scoop is still there.
  Seconds(2.0f);
  EXPECT_EQ(StackParent().childCount(), 2u);

  ReviveReward();
  EXPECT_TRUE(Log::Contains("--Rewarded--revive_endlevel"));
  EXPECT_FALSE(Shown("RevivePanel"));
  EXPECT_EQ(StackParent().childCount(), 1u);
  // 5.5 s have passed since the press, more than the five-second countdown, so a countdown still
  // running would have ended the level as lost.
  Seconds(3.5f);
  // Choco is still missing, but after the repair nothing wrong is left on the stack, and that is
  // enough for the win.
  EXPECT_TRUE(Controller().judgedWin()) << "the countdown was stopped with the panel";
}

// The revive button is offered only while a press can revive: with a video ready under the
// revive's placement, or at once without adverts; it comes as a video loads.
TEST_F(FinishReviveTest, TheReviveButtonShowsOnlyWhileARevivesCanBeHad) {
  ReviveOffer({"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"});
  Serve();
  ASSERT_TRUE(Shown("RevivePanel"));
  EXPECT_FALSE(Shown("RevivePanel/Card/ReviveBtn")) << "no video is ready";
  EXPECT_TRUE(Shown("RevivePanel/Card/ReviveCancelBtn"));
  EXPECT_FALSE(Shown("RevivePanel/Card/Title")) << "no \"Revive?\" without a revive";
  EXPECT_TRUE(Shown("RevivePanel/Card/NoOfferTitle"));
  fakeAds().rvReady = true;
  Frames(1);
  EXPECT_TRUE(Shown("RevivePanel/Card/ReviveBtn")) << "a video has loaded";
  EXPECT_TRUE(Shown("RevivePanel/Card/Title"));
  EXPECT_FALSE(Shown("RevivePanel/Card/NoOfferTitle"));
  fakeAds().cappedPlacements = {"revive_endlevel"};
  Frames(1);
  EXPECT_FALSE(Shown("RevivePanel/Card/ReviveBtn")) << "the service holds the placement back";
  fakeAds().rvReady = false;
  Progress().SetNoAds(true);
  Frames(1);
  EXPECT_TRUE(Shown("RevivePanel/Card/ReviveBtn")) << "without adverts the revive comes at once";
  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  EXPECT_FALSE(Shown("RevivePanel"));
}

TEST_F(FinishReviveTest, AVideoThatRewardsAfterTheCountdownRanOutChangesNothing) {
  ReviveOffer({"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"});
  fakeAds().rvReady = true;
  Serve();
  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  // Just past the five seconds, so the level is already judged when the reward arrives.
  Seconds(5.1f);
  ASSERT_TRUE(Controller().judged());
  EXPECT_FALSE(Controller().judgedWin());
  Manager().SetLevelFinishedCount(1);
  // The reward has two effects to tell apart: clearing the interstitial count, which still
  // happens, and repairing the stack, which must not happen after the verdict.
  ReviveReward();
  EXPECT_EQ(Manager().LevelFinishedCount(), 0) << "a reward still clears the interstitial count";
  EXPECT_EQ(StackParent().childCount(), 2u) << "no repair after the level was judged";
  EXPECT_FALSE(Controller().revived());
  Seconds(3.0f);
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_FALSE(Controller().judgedWin());
  // 120 at the start plus 10 for Vanilla less 5 for PinkVanilla. A second payment would give 130.
  EXPECT_EQ(Progress().Coins(), 125) << "paid once";
}

// The game's own stand-in ad service with the shipped timings: a rewarded video runs as long
// as the revive offer's countdown (5 s), and the game behind it is paused while it plays.
class FinishReviveOnLocalAdsTest : public FinishReviveTest {
 protected:
  static constexpr float kVideoSeconds = 5.0f;

  LocalAdProvider& UseLocalAds(float fillRate) {
    // The provider is installed before Configure, which hands it its settings. The tests call this
    // before the level starts, so that the 0.5 s of start-up and 1.0 s of loading can pass while
    // the level is being played.
    services().UseAds(std::make_unique<LocalAdProvider>(world));
    AdsSettings settings;
    settings.build = *services().buildSettings();
    // 1 means every request gets a video, 0 means none does.
    settings.local.fillRate = fillRate;
    settings.local.initLatency = 0.5f;
    settings.local.loadLatency = 1.0f;
    settings.local.showDuration = kVideoSeconds;
    services().Configure(settings);
    return *services().localAds();
  }
};

TEST_F(FinishReviveOnLocalAdsTest, AReviveThroughAVideoIsGrantedOnceTheVideoHasPlayedToItsEnd) {
  LocalAdProvider& provider = UseLocalAds(1);
  ReviveOffer({"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"});
  Serve();
  Seconds(1.0f);  // the player makes up their mind: a second of the countdown goes
  ASSERT_TRUE(Controller().ads()->IsRVAdReady());
  // The text is kept as it stood at the press, to show later that the video used up none of the
  // countdown.
  const std::string countdown = TextOf("RevivePanel/Card/ReviveTimeText");
  ASSERT_TRUE(Press("RevivePanel/Card/ReviveBtn"));
  ASSERT_NE(provider.showing(), nullptr);
  EXPECT_EQ(provider.showing()->placement, "revive_endlevel");

  const double pressedAt = world.time();
  int videoFrames = 0;
  // Frames are counted because the world's clock stands still during the video and cannot measure
  // it. The limit of 1000 ends the loop if the video never does.
  while (provider.showing() && videoFrames < 1000) {
    Frames(1);
    ++videoFrames;
  }
  // The small allowance absorbs rounding when the number of frames is multiplied by the step.
  EXPECT_GE(videoFrames * kStep, kVideoSeconds - 1e-3f) << "the video ran its full length";
  EXPECT_EQ(world.time(), pressedAt) << "the game stood still behind the video";
  EXPECT_EQ(TextOf("RevivePanel/Card/ReviveTimeText"), countdown);

  // The reward came as the video ended: the offer is gone and the wrong scoop with it.
  EXPECT_TRUE(Log::Contains("--Rewarded--revive_endlevel"));
  EXPECT_FALSE(Shown("RevivePanel"));
  EXPECT_EQ(StackParent().childCount(), 1u);
  EXPECT_FALSE(Controller().judged());
  Seconds(0.6f);
  ASSERT_TRUE(Controller().judged());
  EXPECT_TRUE(Controller().revived());
  EXPECT_TRUE(Controller().judgedWin());
  EXPECT_EQ(Names(Controller().judgedComplete()), (Strings{"Vanilla"}));
  // One second of the countdown was used before the press, so about four were left. Waiting five
  // would let it run out if it were still going.
  Seconds(5.0f);  // the countdown stopped with the panel: nothing undoes the win
  EXPECT_TRUE(Controller().judgedWin());
  EXPECT_FALSE(Shown("LosePanel"));
}

TEST_F(FinishReviveOnLocalAdsTest, WithNoVideoToShowTheCountdownRunsOutAndTheLevelIsLost) {
  LocalAdProvider& provider = UseLocalAds(0);
  ReviveOffer({"Vanilla", "Choco"}, {"Vanilla", "PinkVanilla"});
  Serve();
  ASSERT_FALSE(Controller().ads()->IsRVAdReady());
  // No video, no revive to offer: the panel counts down with its refusal only.
  EXPECT_TRUE(Shown("RevivePanel/Card/ReviveCancelBtn"));
  EXPECT_FALSE(Shown("RevivePanel/Card/ReviveBtn"));
  EXPECT_FALSE(Press("RevivePanel/Card/ReviveBtn"));
  EXPECT_EQ(provider.showing(), nullptr);
  EXPECT_EQ(journal.Count("analytics.design Ads 4"), 0) << "no video was asked for";
  Seconds(5.0f);
  Frames(1);
  EXPECT_FALSE(Shown("RevivePanel"));
  ASSERT_TRUE(Controller().judged());
  EXPECT_FALSE(Controller().judgedWin());
  EXPECT_FALSE(Controller().revived());
  EXPECT_EQ(StackParent().childCount(), 2u);
  Seconds(3.0f);
  EXPECT_TRUE(Shown("LosePanel"));
}

TEST_F(FinishReviveTest, TheReloadButtonRestartsTheLevelWithTheSameOrderAndTrack) {
  StartLevel({"Vanilla", "Choco"});
  Collect({"Vanilla"});
  const DataList order = Controller().currentOrder();
  const std::vector<std::string> chunks = Manager().LevelChunksIndexes();
  Manager().SetLevelFinishedCount(0);
  const int saves = Saves();
  Ref<GameController> level = Controller().Self<GameController>();
  ASSERT_TRUE(Press("ReloadBtn"));
  EXPECT_TRUE(Manager().ReloadLevel());
  EXPECT_EQ(Manager().LevelFinishedCount(), 1) << "counts as finished for the interstitial";
  EXPECT_EQ(Saves(), saves + 1);
  Frames(1);
  EXPECT_FALSE(level);
  EXPECT_EQ(Controller().currentOrder(), order);
  EXPECT_EQ(Manager().LevelChunksIndexes(), chunks);
}

TEST_F(FinishReviveTest, AnyRewardClearsTheInterstitialCountButPaysNothingBeforeAWin) {
  StartLevel({"Vanilla"});
  Collect({"Vanilla"});
  for (const char* placement : {"shop_coins", "x2_coin_endlevel", "revive_endlevel"}) {
    SCOPED_TRACE(placement);
    // Set again for each placement, so every reward has to clear the count by itself.
    Manager().SetLevelFinishedCount(4);
    Controller().ads()->OnRewardedAdLoad.Raise(placement);
    EXPECT_EQ(Manager().LevelFinishedCount(), 0);
    EXPECT_TRUE(Log::Contains(std::string("--Rewarded--") + placement));
  }
  // Still the starting balance: neither coin placement pays during the run. The revive reward does
  // not touch the stack either, since no offer is open.
  EXPECT_EQ(Progress().Coins(), 120);
  EXPECT_FALSE(Shown("NewItemPanel"));
  EXPECT_EQ(StackParent().childCount(), 1u);
}

}  // namespace
}  // namespace sundae::test
