// The shop scene as the game ships it: its views cover the catalogs, and the level scene's
// shop button leads into it and its back button out again.
#include <gtest/gtest.h>

#include <set>

#include "ShopFixture.h"

namespace sundae::test {
namespace {

using ShopSceneTest = ShopTest;

std::multiset<std::string> NamesOf(const std::vector<ShopController::CasualData>& view) {
  std::multiset<std::string> names;
  for (const auto& e : view) names.insert(e.data ? e.data->assetName() : "<none>");
  return names;
}

TEST_F(ShopSceneTest, TheCasualViewOffersTheShopCatalogAndTheLegendaryViewTheLegendaryItems) {
  Boot(0);
  Open(kShopScene);
  std::multiset<std::string> shopCatalog, legendary;
  for (const IData* d : Manager().ShopDatas()) shopCatalog.insert(d->assetName());
  for (const IData* d : Manager().AllData())
    if (d->IsLegendary()) legendary.insert(d->assetName());

  EXPECT_EQ(NamesOf(Shop().casualView()), shopCatalog);
  EXPECT_EQ(NamesOf(Shop().legendaryView()), legendary);
  for (const auto* view : {&Shop().casualView(), &Shop().legendaryView()})
    for (const auto& e : *view) EXPECT_TRUE(e.isListed) << e.data->assetName();
  // Booting clears the log before the shop opens, so a line found here can only come from after
  // that.
  EXPECT_FALSE(Log::Contains("entries name no item"));
  EXPECT_EQ(Runner().transform().forward().z, 1.0f) << "the preview runs along the world's forward axis";
}

TEST_F(ShopSceneTest, TheLevelsShopButtonOpensTheShopAndItsBackButtonReturns) {
  world.LoadSceneImmediately(kLevelScene);
  WaitForLoad();
  Frames(2);
  ASSERT_TRUE(PressButton(Find("LevelUI", "ShopBtn")));
  Frames(2);
  ASSERT_EQ(world.activeSceneName(), kShopScene);
  ASSERT_TRUE(world.FindObjectOfType<ShopController>());
  // Comparing addresses tells the surviving manager from an equal copy, and the count of one below
  // shows that no second one is left in the scene.
  EXPECT_EQ(Shop().dataManager().Get(), &Manager()) << "the run's data manager, not the scene's copy";
  EXPECT_EQ(world.FindObjectsOfType<DataManager>().size(), 1u);

  ASSERT_TRUE(Press(Shop().backBtn()));
  Frames(1);
  EXPECT_EQ(world.activeSceneName(), kLevelScene);
  // The scene name changes within a frame, but the level still has loading to finish before its
  // controller is looked up.
  WaitForLoad();
  EXPECT_TRUE(world.FindObjectOfType<GameController>());
}

// The shop scene opened with no data manager alive (a run that never passed the level scene):
// the controller names what it lacks and stays switched off, and so does one made by code
// without its scene's references.
TEST_F(ShopSceneTest, WithoutAPartnerTheShopRefusesToRunAndNamesIt) {
  world.LoadSceneImmediately(kMiniShop);
  ShopController& shop = Shop();
  EXPECT_TRUE(shop.refused());
  EXPECT_TRUE(
      Log::Contains("ShopController on \"Controller\" cannot run and stays switched off: missing a data "
                    "manager with a progress record, an ads manager"));
  Frames(2);
  EXPECT_EQ(shop.backBtn()->onClick.Count(), 0u) << "no button is hooked up";
  EXPECT_EQ(Runner().OnGetIcecream.Count(), 0u);

  Log::Clear();
  EXPECT_TRUE(world.CreateObject("Bare").AddComponent<ShopController>().refused());
  ASSERT_EQ(Log::Lines().size(), 1u);
  for (const char* fragment : {"; m_casualViewParent: the shop needs the casual view's panel",
                               "; m_backBtn: the shop needs the back button", "; m_player: the shop needs its runner",
                               "; m_regularIcecreamPrefab: the shop needs the scoop template of the preview stack"})
    EXPECT_NE(Log::Lines()[0].find(fragment), std::string::npos) << fragment << "\n in: " << Log::Lines()[0];
}

}  // namespace
}  // namespace sundae::test
