// Random unlocks for coins and for a video, the coin reward, the shuffle, and what happens
// when the player leaves or presses again while a shuffle runs.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "ShopFixture.h"

namespace sundae::test {
namespace {

using ShopUnlockTest = ShopTest;

// Items of the MiniShop's views that the starting unlocks leave locked.
const std::set<std::string> kLockedCasual = {"Strawberry", "StrawberrySauce", "RainbowSprinkles", "Candy"};
// ChocolateScoop stands in the legendary view too, but it belongs to the starting unlocks, so only
// two names can be won here. A test that boots with other unlocks cannot rely on these sets.
const std::set<std::string> kLockedLegendary = {"GoldenScoop", "Umbrella"};

// The names owned now that were not owned in `before`.
std::vector<std::string> NewNames(const std::vector<std::string>& before, const std::vector<std::string>& now) {
  // Keeps the order of `now` and does not merge repeats: an item added twice by one unlock would
  // appear twice here, so the size checks on the result catch a double grant as well as a second
  // winner.
  std::vector<std::string> out;
  for (const auto& n : now)
    if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
  return out;
}

TEST_F(ShopUnlockTest, CasualUnlockNeedsTwoHundredCoinsAndSpendsThem) {
  Boot(199);
  Open();
  const auto before = OwnedNames();
  Shop().randomUnlockBtn()->SetInteractable(true);  // even if it could be pressed: nothing
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  EXPECT_FALSE(Shop().isShuffling());
  Seconds(3.5f);
  EXPECT_EQ(Progress().Coins(), 199);
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Saves(), 0);

  // The second boot puts the record back to the same three starting unlocks and clears the log, so
  // `before` from the first half still holds and the save count starts again from zero.
  Boot(200);
  Open();
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  EXPECT_EQ(Progress().Coins(), 0);
  EXPECT_EQ(Shop().coinText()->text(), "0");
  EXPECT_EQ(ButtonsOn(), kAllOff);
  EXPECT_TRUE(Shop().isShuffling());
  EXPECT_EQ(Saves(), 0) << "the coins are saved with the unlock";
  // A shuffle takes about 2.75 seconds, so 3.5 leaves room for its end, the unlock and the save.
  Seconds(3.5f);

  const auto won = NewNames(before, OwnedNames());
  ASSERT_EQ(won.size(), 1u);
  EXPECT_TRUE(kLockedCasual.count(won[0])) << won[0];
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(ButtonsOn(), kAllOn) << "interactable after a shuffle even below 200 coins";
  // The views are rebuilt: the winner shows unlocked, the others locked again.
  for (const auto& e : Shop().casualView()) {
    // Entries the shop does not sell, such as "Poop", have no lock state to compare, so they are
    // passed over.
    if (!e.isListed) continue;
    SCOPED_TRACE(e.data->assetName());
    EXPECT_EQ(FrameOf(e).sprite(), e.isUnlocked ? Shop().unlockImg() : Shop().lockImg());
    EXPECT_EQ(e.isUnlocked, Owns(e.data->assetName()));
  }
  EXPECT_TRUE(Shown(Shop().casualViewParent()));
  EXPECT_FALSE(Shown(Shop().legendaryViewParent()));

  // A press with too few coins after the shuffle does nothing.
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  // The buttons are all on again with a balance of 0, so this press does reach the shop. It is the
  // price check behind the button, not the button's state, that has to turn it down.
  EXPECT_FALSE(Shop().isShuffling());
  EXPECT_EQ(Progress().Coins(), 0);
}

TEST_F(ShopUnlockTest, WithEveryCasualEntryOwnedTheUnlockNeitherChargesNorShuffles) {
  Boot(1000);
  // The unlocks go in before the scene opens, so the shop starts with no casual candidate. The
  // 1000 coins cover the price of 200 five times over, which leaves the lack of candidates as the
  // only reason for refusing.
  UnlockAllOf(Manager().ShopDatas());
  Open();
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  EXPECT_FALSE(Shop().isShuffling());
  EXPECT_EQ(Progress().Coins(), 1000);
  EXPECT_EQ(ButtonsOn(), kAllOn);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(ShopUnlockTest, ASingleCandidateIsStillShuffledElevenTimesForAboutTwoAndAHalfSeconds) {
  // Starting from an empty unlocked list and adding the whole shop catalog except Candy leaves
  // exactly one candidate, so every step of the shuffle must land on the one frame watched below.
  Boot(200, false, {});
  for (const IData* d : Manager().ShopDatas())
    if (d->assetName() != "Candy") Unlock(d->assetName());
  Open();
  const auto& candy = Casual("Candy");
  ASSERT_FALSE(candy.isUnlocked);
  Image& frame = FrameOf(candy);

  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  // Every step puts the highlight on the frame; clearing it after each frame counts them.
  int steps = 0;
  double lastStep = 0;
  const double pressed = world.time();
  // The five-second bound makes a shuffle that never ends fail the checks below instead of hanging
  // the test.
  while (Shop().isShuffling() && world.time() - pressed < 5) {
    frame.SetSprite(nullptr);
    Frames(1);
    // Both sprites count, because the last step leaves the unlocked frame rather than the
    // highlight. Since the sprite is cleared before each frame, either one found here must have
    // been set during that frame.
    if (frame.sprite() == Shop().selectImg() || frame.sprite() == Shop().unlockImg()) {
      ++steps;
      lastStep = world.time() - pressed;
    }
  }
  EXPECT_EQ(steps, 11);
  // Eleven waits add up to 2.75 seconds, 0.25 on average. The small allowance below absorbs
  // rounding in the summed frame times. Above, each wait may overrun by up to one frame, hence
  // eleven steps of slack.
  EXPECT_GE(lastStep, 2.75 - 1e-6);
  EXPECT_LT(lastStep, 2.75 + 11 * kStep) << "each wait ends on the first frame after it";
  EXPECT_TRUE(Owns("Candy"));
  EXPECT_EQ(frame.sprite(), Shop().unlockImg());
  EXPECT_EQ(candy.image->color(), (Color{1, 1, 1, 1}));
}

TEST_F(ShopUnlockTest, UnlockingTheLevelsPendingTargetEndsThatUnlock) {
  // Candy, the only casual candidate, is what the level's progress is filling up for.
  Boot(200, false, {});
  for (const IData* d : Manager().ShopDatas())
    if (d->assetName() != "Candy") Unlock(d->assetName());
  // The pending target and its percentage are two separate values in the record, so both are set
  // here and both must be cleared by the unlock: a percentage left at 30 would carry over to the
  // next target.
  Progress().SetToUnlockData(Record("Candy"));
  Progress().SetUnlockPercent(30);
  Open();
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  Seconds(3.5f);
  ASSERT_TRUE(Owns("Candy"));
  const auto owned = OwnedNames();
  EXPECT_EQ(std::count(owned.begin(), owned.end(), "Candy"), 1);
  EXPECT_EQ(Progress().ToUnlockData(), nullptr) << "the level does not fill the bar for an owned item";
  EXPECT_EQ(Progress().UnlockPercent(), 0);
  EXPECT_EQ(Saves(), 1);
}

TEST_F(ShopUnlockTest, WithoutAdvertsTheLegendaryUnlockShufflesAtOnceAndTheViewTurnsCasual) {
  Boot(0, /*noAds=*/true);
  Open();
  // The legendary unlock button is shown only on the legendary tab, and a press on a hidden button
  // fails, so the tab has to be opened first.
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  const auto before = OwnedNames();
  ASSERT_TRUE(Press(Shop().randomLegendaryUnlockBtn()));
  EXPECT_TRUE(Shop().isShuffling());
  // This differs from the casual unlock, which switches all three buttons off while it shuffles.
  // Presses made during a legendary shuffle therefore reach the shop and have to be refused there.
  EXPECT_EQ(ButtonsOn(), kAllOn) << "interactable during a legendary shuffle";
  EXPECT_EQ(journal.Count("ads.rv.show"), 0);
  Seconds(3.5f);

  const auto won = NewNames(before, OwnedNames());
  ASSERT_EQ(won.size(), 1u);
  EXPECT_TRUE(kLockedLegendary.count(won[0])) << won[0];
  EXPECT_EQ(Saves(), 1);
  EXPECT_TRUE(Legendary(won[0]).isUnlocked);
  // The casual view comes back; the legendary tab's colours and buttons stay as they were.
  EXPECT_TRUE(Shown(Shop().casualViewParent()));
  EXPECT_FALSE(Shown(Shop().legendaryViewParent()));
  // Full alpha marks the chosen tab and 120/255, about 0.47, the other one. After the unlock the
  // tab colours thus still say legendary while the panel shown is the casual one.
  EXPECT_FLOAT_EQ(Shop().legendaryBtn()->gameObject()->GetComponent<Image>()->color().a, 1.0f);
  EXPECT_FLOAT_EQ(Shop().casualBtn()->gameObject()->GetComponent<Image>()->color().a, 120.0f / 255.0f);
  EXPECT_TRUE(Shown(Shop().randomLegendaryUnlockBtn()));
  EXPECT_FALSE(Shown(Shop().randomUnlockBtn()));
  EXPECT_FALSE(Shown(Shop().getCoinsBtn()));
}

TEST_F(ShopUnlockTest, WithoutAdvertsTheCoinRewardPaysAndSavesAtOnce) {
  Boot(30, /*noAds=*/true);
  Open();
  ASSERT_TRUE(Press(Shop().getCoinsBtn()));
  // The reward is 250 coins: 30 + 250 = 280.
  EXPECT_EQ(Progress().Coins(), 280);
  EXPECT_EQ(Shop().coinText()->text(), "280");
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(ButtonsOn(), kAllOn);
  EXPECT_EQ(journal.Count("ads.rv.show"), 0);
}

TEST_F(ShopUnlockTest, CoinRewardsHoldTheBalanceAtItsLimitInsteadOfWrappingRound) {
  // Starting 17 below the limit, a reward of 250 would pass it by 233, so a plain addition would
  // overflow the signed integer.
  constexpr int kTop = std::numeric_limits<int32_t>::max();
  for (bool noAds : {true, false}) {
    SCOPED_TRACE(noAds ? "without adverts" : "for a video");
    Boot(kTop - 17, noAds);
    // With adverts on, the coin button is hidden unless a video is ready, and the press below
    // would fail. The run without adverts does not depend on this.
    fakeAds().rvReady = true;
    Open();
    ASSERT_TRUE(Press(Shop().getCoinsBtn()));
    // Without adverts the press itself has already paid. With them the coins come only with the
    // reported reward, so both ways of paying are held to the same limit.
    if (!noAds) Reward("shop_coins");
    EXPECT_EQ(Progress().Coins(), kTop);
    EXPECT_EQ(Shop().coinText()->text(), std::to_string(kTop));
  }
}

// A video button is offered only while a press can play its video: with no video ready, or
// its placement held back by the ad service's caps, it is not there to press; it comes back on
// the next frame once a video can be had, and without adverts it is always there.
TEST_F(ShopUnlockTest, WithAdvertsButNoVideoReadyTheVideoButtonsAreNotOffered) {
  Boot(100);
  fakeAds().rvReady = false;
  Open();
  EXPECT_FALSE(Shown(Shop().getCoinsBtn()));
  EXPECT_FALSE(Press(Shop().getCoinsBtn()));
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  EXPECT_FALSE(Shown(Shop().randomLegendaryUnlockBtn()));
  EXPECT_FALSE(Press(Shop().randomLegendaryUnlockBtn()));
  Seconds(3.5f);
  EXPECT_EQ(journal.Count("ads.rv.show"), 0);
  EXPECT_EQ(Progress().Coins(), 100);
  EXPECT_FALSE(Shop().isShuffling());
  // Being interactable and being shown are separate states. The casual unlock is off because 100
  // coins are below its price of 200, while the two video buttons remain interactable although
  // they are hidden.
  EXPECT_EQ(ButtonsOn(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(journal.Count("analytics.design Ads"), 0) << "no video was asked for";

  fakeAds().rvReady = true;
  fakeAds().cappedPlacements = {"Legendary_ingredient_unlock"};
  // The shop looks at video availability as frames run, so the change in the fake service needs
  // one frame to show on the open tab.
  Frames(1);
  EXPECT_FALSE(Shown(Shop().randomLegendaryUnlockBtn())) << "its placement is held back";
  ASSERT_TRUE(Press(Shop().casualBtn()));
  EXPECT_TRUE(Shown(Shop().getCoinsBtn())) << "the coins' placement is not";
  fakeAds().cappedPlacements.clear();
  // No frame runs between lifting the cap and this check, so opening a tab must look up
  // availability itself and not wait for the next update.
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  EXPECT_TRUE(Shown(Shop().randomLegendaryUnlockBtn()));

  Boot(100, true);
  fakeAds().rvReady = false;
  Open();
  EXPECT_TRUE(Shown(Shop().getCoinsBtn())) << "without adverts the reward comes at once";
}

TEST_F(ShopUnlockTest, TheLegendaryVideoUnlocksWhenItsRewardIsReported) {
  Boot(100);
  fakeAds().rvReady = true;
  Open();
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  const auto before = OwnedNames();
  ASSERT_TRUE(Press(Shop().randomLegendaryUnlockBtn()));
  EXPECT_EQ(journal.Count("ads.rv.show ccccccccccccccc1 Legendary_ingredient_unlock"), 1);
  EXPECT_EQ(ButtonsOn(), kAllOff);
  EXPECT_FALSE(Shop().isShuffling()) << "the shuffle waits for the reward";

  Frames(10);
  // The reward is matched by its placement name, which has to equal the one the video was shown
  // under.
  Reward("Legendary_ingredient_unlock");
  EXPECT_TRUE(Log::Contains("--Rewarded--Legendary_ingredient_unlock"));
  EXPECT_EQ(ButtonsOn(), kAllOn);
  EXPECT_TRUE(Shop().isShuffling());
  Seconds(3.5f);
  const auto won = NewNames(before, OwnedNames());
  ASSERT_EQ(won.size(), 1u);
  EXPECT_TRUE(kLockedLegendary.count(won[0])) << won[0];
}

TEST_F(ShopUnlockTest, TheCoinVideoPaysWhenItsRewardIsReportedAndAClosedVideoFreesTheButtons) {
  Boot(100);
  fakeAds().rvReady = true;
  Open();
  ASSERT_TRUE(Press(Shop().getCoinsBtn()));
  EXPECT_EQ(journal.Count("ads.rv.show ccccccccccccccc1 shop_coins"), 1);
  EXPECT_EQ(ButtonsOn(), (std::vector<bool>{false, true, true})) << "the coin video leaves the buttons as they are";
  Reward("shop_coins");
  EXPECT_EQ(Progress().Coins(), 350);
  EXPECT_EQ(Shop().coinText()->text(), "350");
  EXPECT_EQ(Saves(), 1);
  // The casual unlock has come on as well, since 350 coins now cover its price.
  EXPECT_EQ(ButtonsOn(), kAllOn);

  // A failed or closed video frees buttons that a video had taken.
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  ASSERT_TRUE(Press(Shop().randomLegendaryUnlockBtn()));
  ASSERT_EQ(ButtonsOn(), kAllOff);
  // The closing event carries an empty AdInfo, so the buttons must be freed without relying on a
  // placement name.
  fakeAds().OnRewardedClosed.Raise("ccccccccccccccc1", AdInfo{});
  EXPECT_EQ(ButtonsOn(), kAllOn);
  EXPECT_FALSE(Shop().isShuffling());
}

TEST_F(ShopUnlockTest, ARewardOfAnotherPlacementOnlyWritesTheLogLine) {
  Boot(100);
  Open();
  const auto before = OwnedNames();
  Reward("x2_coin_endlevel");
  EXPECT_TRUE(Log::Contains("--Rewarded--x2_coin_endlevel"));
  EXPECT_EQ(Progress().Coins(), 100);
  // The same states as right after opening with 100 coins: a reward the shop does not handle must
  // not run the step that frees the buttons, which would switch the casual unlock on too.
  EXPECT_EQ(ButtonsOn(), (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(Shop().isShuffling());
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(ShopUnlockTest, ALegendaryRewardWithNothingLeftToUnlockOnlyFreesTheButtons) {
  Boot(100);
  // The full catalog is unlocked here, not just the shop's part of it, because the legendary items
  // have to be owned as well.
  UnlockAllOf(Manager().AllData());
  Open();
  const auto before = OwnedNames();
  Reward("Legendary_ingredient_unlock");
  // Freeing the buttons switches on all three whatever the balance, so the casual unlock is
  // interactable at 100 coins. Its press still checks the price.
  EXPECT_EQ(ButtonsOn(), kAllOn);
  EXPECT_FALSE(Shop().isShuffling());
  Seconds(3.5f);
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(ShopUnlockTest, UnlockPressesDuringAShuffleDoNothing) {
  // With 1000 coins the casual press below could be paid for, so only the running shuffle can be
  // what stops it.
  Boot(1000, /*noAds=*/true);
  Open();
  ASSERT_TRUE(Press(Shop().legendaryBtn()));
  const auto before = OwnedNames();
  ASSERT_TRUE(Press(Shop().randomLegendaryUnlockBtn()));
  Seconds(1.0f);
  // A second legendary press, and a casual one from the casual tab, while it runs.
  ASSERT_TRUE(Press(Shop().randomLegendaryUnlockBtn()));
  ASSERT_TRUE(Press(Shop().casualBtn()));
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  EXPECT_EQ(Progress().Coins(), 1000) << "nothing charged";
  Seconds(2.0f);
  // Three seconds after the first press the single shuffle of about 2.75 is over. Had a later
  // press been queued, a second shuffle would be running now.
  EXPECT_FALSE(Shop().isShuffling());
  // Long enough for a further shuffle to finish, so a late second unlock would show up in the
  // counts below.
  Seconds(3.0f);
  const auto won = NewNames(before, OwnedNames());
  ASSERT_EQ(won.size(), 1u) << "one shuffle, one item";
  EXPECT_TRUE(kLockedLegendary.count(won[0])) << won[0];
  EXPECT_EQ(Saves(), 1);
}

TEST_F(ShopUnlockTest, ALegendaryRewardDuringACasualShuffleWaitsForIt) {
  Boot(200);
  Open();
  const auto before = OwnedNames();
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  Seconds(1.0f);
  // Unlike a button press, a reward that arrives during a shuffle is not dropped: the video has
  // been watched, so its unlock is held until the running shuffle ends.
  Reward("Legendary_ingredient_unlock");
  Seconds(2.0f);
  // Three seconds in, the casual shuffle is done and the legendary one has begun. The two need
  // about 5.5 seconds together, and the waits in this test add up to 6.5.
  EXPECT_TRUE(Shop().isShuffling()) << "the legendary shuffle follows the casual one";
  Seconds(3.5f);
  EXPECT_FALSE(Shop().isShuffling());
  const auto won = NewNames(before, OwnedNames());
  ASSERT_EQ(won.size(), 2u);
  // Counting over both winners keeps the check independent of the order in which the record lists
  // its items.
  const int casual = static_cast<int>(kLockedCasual.count(won[0]) + kLockedCasual.count(won[1]));
  const int legendary = static_cast<int>(kLockedLegendary.count(won[0]) + kLockedLegendary.count(won[1]));
  EXPECT_EQ(casual, 1) << won[0] << ", " << won[1];
  EXPECT_EQ(legendary, 1) << won[0] << ", " << won[1];
  EXPECT_EQ(Saves(), 2);
}

TEST_F(ShopUnlockTest, LeavingDuringAShuffleUnlocksNothingButKeepsTheCoinsSpent) {
  Boot(250);
  Open();
  const auto before = OwnedNames();
  ASSERT_TRUE(Press(Shop().randomUnlockBtn()));
  Seconds(1.0f);
  ASSERT_TRUE(Press(Shop().backBtn()));
  Frames(1);
  ASSERT_EQ(world.activeSceneName(), kLevelScene);
  // Four seconds have now passed since the press, well beyond a full shuffle, so an unlock that
  // survived the scene change would have happened by now.
  Seconds(3.0f);
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Progress().Coins(), 50) << "spent coins stay spent in the record the data manager keeps";
  // The price is taken at the press but saved only together with the unlock. As the shuffle never
  // finished, the balance of 250 - 200 = 50 is held in memory and has not been saved.
  EXPECT_EQ(Saves(), 0);
}

}  // namespace
}  // namespace sundae::test
