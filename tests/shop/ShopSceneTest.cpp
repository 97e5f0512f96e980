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

}  // namespace
}  // namespace sundae::test
