// A fair start in the level scene as the game ships it: whichever ice cream chunk comes first
// (only those can lead a track), nothing reaches the stack before the player has had time to
// steer: not before the order-start press, nor in the first 1.5 s of running without steering.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/ui/PressButton.h"

namespace sundae::test {
namespace {

class FairStartTest : public FlowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ContentReport report = ContentLoader::Load(world, std::string(SUNDAE_SOURCE_DIR) + "/content");
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    UseFakeAdServices();
  }
  size_t Carried() { return Runner().Icecreams()->transform().childCount(); }
};

TEST_P(FairStartTest, NothingIsCollectedBeforeThePlayerCanSteer) {
  const std::string first = "HolderChunks/Icecreams/" + std::to_string(GetParam());
  world.LoadSceneImmediately("GeneratorChristmas");
  // The track as a replay rebuilds it: the chunk under test first, two plain ones after it.
  Manager().SetReloadLevel(true);
  Manager().SetLevelChunksIndexes({first, "HolderChunks/Icecreams/1", "HolderChunks/Icecreams/2"});
  WaitForLoad();
  Seconds(1.5f);  // the customer walks in; the holders fill their slots
  ASSERT_EQ(Manager().LevelChunksIndexes().front(), first);
  EXPECT_EQ(Carried(), 0u) << "collected before the order-start press";

  ASSERT_TRUE(PressButton(Find("LevelUI", "OrderStartBtn")));
  const float startZ = Runner().transform().position().z;
  Seconds(1.5f);
  EXPECT_GT(Runner().transform().position().z, startZ + 1) << "the runner runs";
  EXPECT_EQ(Carried(), 0u) << "collected within 1.5 s of the press, without steering";
}

INSTANTIATE_TEST_SUITE_P(EveryLeadChunk, FairStartTest, ::testing::Range(1, 11));

}  // namespace
}  // namespace sundae::test
