// The level scene as the game ships it, played headless: it loads, the progress loads, the
// customer walks in with its bubble, the order-start button starts the run, touches steer
// the runner, and the next level opens with the shutter placed open and an interstitial.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/UiRect.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

constexpr const char* kLevelScene = "GeneratorChristmas";

class LevelSceneTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ContentReport report = ContentLoader::Load(world, std::string(SUNDAE_SOURCE_DIR) + "/content");
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    UseFakeAdServices();
    fakeAds().interReady = true;
  }
  float ShutterY() { return Find("ShopWindow", "Shield").transform().localPosition().y; }
  Input& input() { return world.Service<Input>(); }
};

TEST_F(LevelSceneTest, ARunOfTwoLevelsHeadless) {
  ASSERT_TRUE(world.HasScene(kLevelScene));
  world.LoadSceneImmediately(kLevelScene);
  EXPECT_EQ(world.activeSceneIndex(), 0) << "the game starts with the level scene";
  WaitForLoad();
  GameController& gc = Controller();
  ASSERT_FALSE(gc.currentOrder().empty());
  EXPECT_FALSE(Manager().LevelChunksIndexes().empty());

  // The customer walks in and shows the order in its bubble.
  ASSERT_TRUE(gc.customer());
  Customer& customer = *gc.customer();
  EXPECT_TRUE(customer.gameObject()->activeSelf());
  Seconds(1.1f);
  ASSERT_TRUE(customer.OrdersParent()->activeInHierarchy());
  EXPECT_TRUE(customer.OrdersParentBg()->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(customer.OrdersParentBg()->height(), 10.0f * static_cast<float>(gc.currentOrder().size()));
  const auto& slots = customer.OrdersParent()->transform().children();
  ASSERT_GE(slots.size(), gc.currentOrder().size());
  for (size_t i = 0; i < gc.currentOrder().size(); ++i)
    EXPECT_EQ(slots[i]->gameObject()->GetComponent<Image>()->sprite(), gc.currentOrder()[i]->Icon()) << i;

  // Nothing has ended the level while the customer walked in (the finish line waits down the
  // track until the generator places it).
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_FALSE(Find("LevelUI", "RevivePanel").activeSelf());

  // The order-start button, pressed by its object, starts the run.
  GameObject& orderStart = Find("LevelUI", "OrderStartBtn");
  ASSERT_TRUE(orderStart.activeInHierarchy());
  ASSERT_TRUE(PressButton(orderStart));
  EXPECT_FALSE(gc.gameOver());
  const Vec3 before = Runner().transform().position();
  Seconds(2.0f);
  EXPECT_GT(Runner().transform().position().z, before.z + 1) << "the runner runs";
  EXPECT_TRUE(Find("FollowCamera").activeSelf());
  EXPECT_FALSE(Find("OrderCamera").activeSelf());
  EXPECT_TRUE(gc.followCamera()->canFollow());

  // A finger dragged to the right steers the runner to the right.
  const float x0 = Runner().transform().position().x;
  input().Press(0, {540, 600});
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    input().Move(0, {540.0f + 12.0f * static_cast<float>(i), 600});
    Frames(1);
  }
  EXPECT_GT(Runner().transform().position().x, x0 + 0.05f);
  input().Release(0);
  Frames(1);

  // The end of the level (until the finish handlers exist: the count they raise) and the
  // next level of the same run.
  Manager().SetLevelFinishedCount(1);
  journal.Clear();
  ReloadLevelScene();
  EXPECT_FLOAT_EQ(ShutterY(), Shop::kOpenY) << "placed open at once";
  EXPECT_EQ(journal.Count("ads.inter.show aaaaaaaaaaaaaaa1"), 1);
  EXPECT_EQ(Manager().LevelFinishedCount(), 0);
  EXPECT_TRUE(Controller().customer()->BodyAnimator()->GetBool("Walk"));
  Seconds(1.1f);
  EXPECT_TRUE(Find("LevelUI", "OrderStartBtn").activeInHierarchy());
}

}  // namespace
}  // namespace sundae::test
