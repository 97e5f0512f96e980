// The shop's first frame, its two views, the tabs, the back button, and the handlers it
// leaves behind (none).
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "level/Powder.h"
#include "level/Sauce.h"

namespace sundae::test {
namespace {

using ShopViewsTest = ShopTest;

TEST_F(ShopViewsTest, FirstFrameShowsOwnedAndLockedEntriesInBothViews) {
  Boot(120);
  fakeAds().rvReady = true;  // the video buttons show only with a video to play
  Open();
  ShopController& shop = Shop();

  struct Case {
    bool legendaryView;
    const char* name;
    bool unlocked;
  };
  const Case cases[] = {
      {false, "VanillaScoop", true},      {false, "ChocolateScoop", true},
      {false, "Strawberry", false},       {false, "StrawberrySauce", false},
      {false, "RainbowSprinkles", false}, {false, "Candy", false},
      {true, "GoldenScoop", false},       {true, "Umbrella", false},
      {true, "ChocolateScoop", true},  // owned, so unlocked in both views
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& e = c.legendaryView ? Legendary(c.name) : Casual(c.name);
    EXPECT_EQ(e.isUnlocked, c.unlocked);
    EXPECT_EQ(FrameOf(e).sprite(), c.unlocked ? shop.unlockImg() : shop.lockImg());
    EXPECT_EQ(e.image->color(), (Color{1, 1, 1, c.unlocked ? 1.0f : 100.0f / 255.0f}));
    EXPECT_EQ(e.image->sprite(), e.data->Icon());
    EXPECT_TRUE(e.image->transform().parent()->gameObject()->activeSelf());
  }

  // "Poop" is no item of the shop catalog: hidden, and never drawn by an unlock.
  const auto& poop = Casual("Poop");
  EXPECT_FALSE(poop.image->transform().parent()->gameObject()->activeSelf());
  EXPECT_FALSE(poop.isListed);
  EXPECT_TRUE(Log::Contains("1 of 7 entries name no item of their view's catalog"));

  EXPECT_EQ(shop.coinText()->text(), "120");
  EXPECT_TRUE(Shown(shop.casualViewParent()));
  EXPECT_FALSE(Shown(shop.legendaryViewParent()));
  EXPECT_TRUE(Shown(shop.randomUnlockBtn()));
  EXPECT_TRUE(Shown(shop.getCoinsBtn()));
  EXPECT_FALSE(Shown(shop.randomLegendaryUnlockBtn()));
  // The scene's own tab look is left alone on the first frame.
  EXPECT_EQ(shop.legendaryBtn()->gameObject()->GetComponent<Image>()->color(), (Color{1, 1, 1, 1}));
}

// 199 and 200 lie on either side of the price. The other two buttons do not depend on the balance,
// so they must be on even with 0 coins.
TEST_F(ShopViewsTest, CasualUnlockStartsInteractableFromItsPriceOn) {
  for (int coins : {0, 199, 200, 5000}) {
    SCOPED_TRACE(coins);
    Boot(coins);
    Open();
    EXPECT_EQ(Shop().randomUnlockBtn()->interactable(), coins >= 200);
    EXPECT_TRUE(Shop().getCoinsBtn()->interactable());
    EXPECT_TRUE(Shop().randomLegendaryUnlockBtn()->interactable());
  }
}

TEST_F(ShopViewsTest, TabsSwitchViewsTabColoursAndButtons) {
  Boot(300);
  fakeAds().rvReady = true;  // the video buttons show only with a video to play
  Open();
  ShopController& shop = Shop();
  const float dim = 120.0f / 255.0f;
  auto tabAlpha = [](const Ref<Button>& tab) { return tab->gameObject()->GetComponent<Image>()->color().a; };

  ASSERT_TRUE(Press(shop.legendaryBtn()));
  EXPECT_FALSE(Shown(shop.casualViewParent()));
  EXPECT_TRUE(Shown(shop.legendaryViewParent()));
  EXPECT_FLOAT_EQ(tabAlpha(shop.casualBtn()), dim);
  EXPECT_FLOAT_EQ(tabAlpha(shop.legendaryBtn()), 1.0f);
  EXPECT_FALSE(Shown(shop.randomUnlockBtn()));
  EXPECT_TRUE(Shown(shop.randomLegendaryUnlockBtn()));
  EXPECT_FALSE(Shown(shop.getCoinsBtn()));

  ASSERT_TRUE(Press(shop.casualBtn()));
  EXPECT_TRUE(Shown(shop.casualViewParent()));
  EXPECT_FALSE(Shown(shop.legendaryViewParent()));
  EXPECT_FLOAT_EQ(tabAlpha(shop.casualBtn()), 1.0f);
  EXPECT_FLOAT_EQ(tabAlpha(shop.legendaryBtn()), dim);
  EXPECT_TRUE(Shown(shop.randomUnlockBtn()));
  EXPECT_FALSE(Shown(shop.randomLegendaryUnlockBtn()));
  EXPECT_TRUE(Shown(shop.getCoinsBtn()));
}

// Other objects may hold handlers on the same events, so the counts are compared with those taken
// before the shop opens and not with zero.
TEST_F(ShopViewsTest, BackButtonLoadsTheLevelSceneAndLeavesNoHandlers) {
  Boot(50);
  const size_t powderBefore = Powder::OnPouringPowder.In(world).Count();
  const size_t sauceBefore = Sauce::OnPouringSauce.In(world).Count();
  // This reference is read again after two scene changes, so the test relies on the adverts
  // manager outliving the scene it was found in.
  AdsManager& ads = *world.FindObjectOfType<AdsManager>();
  const size_t rewardBefore = ads.OnRewardedAdLoad.Count();
  const size_t errorBefore = ads.OnRewardedAdError.Count();

  Open();
  // Seeing the counts rise by one first gives the later checks their meaning: without it, a shop
  // that subscribed to nothing would pass them too.
  EXPECT_EQ(Powder::OnPouringPowder.In(world).Count(), powderBefore + 1);
  EXPECT_EQ(ads.OnRewardedAdError.Count(), errorBefore + 1);

  ASSERT_TRUE(Press(Shop().backBtn()));
  Frames(1);
  EXPECT_EQ(world.activeSceneName(), kLevelScene);
  // The shop controller must be gone with its scene, since a handler left behind would refer to a
  // destroyed object.
  EXPECT_FALSE(world.FindObjectOfType<ShopController>());
  // The level's own controller subscribes to the station events; the shop's handlers are gone.
  world.LoadSceneImmediately("Boot");
  EXPECT_EQ(Powder::OnPouringPowder.In(world).Count(), powderBefore);
  EXPECT_EQ(Sauce::OnPouringSauce.In(world).Count(), sauceBefore);
  EXPECT_EQ(ads.OnRewardedAdLoad.Count(), rewardBefore);
  EXPECT_EQ(ads.OnRewardedAdError.Count(), errorBefore);
}

}  // namespace
}  // namespace sundae::test
