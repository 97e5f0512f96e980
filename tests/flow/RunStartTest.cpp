// The customer's walk-in and its replay, the order-start press with the camera hand-over,
// and touch steering.
#include <gtest/gtest.h>

#include <set>

#include "FlowFixture.h"
#include "data/IcecreamData.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/UiRect.h"
#include "runner/CameraController.h"
#include "ui/Order.h"

namespace sundae::test {
namespace {

// Plays the opening of a level in simulated time: the customer's walk-in, a replay of the same
// level, the order-start press with its camera glide, and steering by touch. A test loads the
// level, may change the saved progress before the wait for the load, and then lets frames pass
// until the scene has reached the state it checks. The order matters, since the start button
// appears only once the customer has arrived, and following begins only after the glide. The
// steering fixture adds a started run on top of the same content.
class RunStartTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BuildContent();
  }
  // Goes by each object's own active flag, in the controller's order, so comparing the result with
  // a one-name list shows that exactly one customer is switched on.
  std::vector<std::string> ActiveCustomers() {
    std::vector<std::string> out;
    for (auto& c : Controller().customers())
      if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name());
    return out;
  }
  const Material* ClothOf(Customer& c) { return c.mesh()->materials()[Customer::kClothSlot]; }
  Input& input() { return world.Service<Input>(); }
};

TEST_F(RunStartTest, TheCustomerWalksInAndThenShowsTheOrderInItsBubble) {
  LoadLevel();
  WaitForLoad();
  GameController& gc = Controller();
  ASSERT_TRUE(gc.customer());
  Customer& customer = *gc.customer();
  EXPECT_EQ(ActiveCustomers(), std::vector<std::string>{customer.gameObject()->name()});
  // Compares addresses: the index the manager keeps must lead to the very customer the controller
  // uses.
  EXPECT_EQ(&customer, gc.customers()[static_cast<size_t>(Manager().CustomerIndex())].Get());
  EXPECT_EQ(ClothOf(customer), customer.clothsMaterials()[static_cast<size_t>(Manager().CustomerCloth())]);

  const float z0 = 30;  // where the template places the customers
  Frames(1);
  EXPECT_TRUE(customer.BodyAnimator()->GetBool("Walk"));
  EXPECT_FALSE(customer.OrdersParent()->activeSelf()) << "the bubble waits for the walk";
  EXPECT_FALSE(Obj("Canvas/OrderStartBtn").activeSelf());
  Seconds(0.5f);
  EXPECT_GT(customer.transform().position().z, z0);
  EXPECT_LT(customer.transform().position().z, z0 + 1);
  // Brings the time since the load to 1.05 s plus one frame, by which the walk from z 30 to 31
  // must be over. The other tests wait 1.1 s for the same reason.
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(customer.transform().position().z, z0 + 1) << "one unit along its forward axis";
  EXPECT_FALSE(customer.BodyAnimator()->GetBool("Walk"));
  EXPECT_TRUE(customer.OrdersParent()->activeSelf());
  EXPECT_TRUE(customer.OrdersParentBg()->gameObject()->activeSelf());
  EXPECT_TRUE(Obj("Canvas/OrderStartBtn").activeSelf());
  // One opaque icon slot per order entry, the rest cleared.
  const size_t n = gc.currentOrder().size();
  const auto& slots = customer.OrdersParent()->transform().children();
  for (size_t i = 0; i < slots.size(); ++i)
    EXPECT_FLOAT_EQ(slots[i]->gameObject()->GetComponent<Image>()->color().a, i < n ? 1.0f : 0.0f) << "slot " << i;
}

TEST_F(RunStartTest, AReplayBringsBackTheSameOrderCustomerAndCloth) {
  std::set<std::string> customersSeen;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    world.random().Seed(seed);
    // Undoes the reload flag the previous round left set; otherwise the next seed would replay the
    // old level instead of drawing one.
    OpenLevel([this] { Manager().SetReloadLevel(false); });  // a new level each time
    Seconds(1.1f);
    const std::string name = Controller().customer()->gameObject()->name();
    const Material* cloth = ClothOf(*Controller().customer());
    const DataList* order = &Controller().currentOrder();
    // A copy, because the kept pointer alone would compare the list with itself and miss entries
    // changed in place.
    const DataList entries = *order;
    const auto chunks = Manager().LevelChunksIndexes();
    customersSeen.insert(name);

    // The generator is not seeded again before the reload, so a match cannot come from repeating
    // the seed's draws.
    Manager().SetReloadLevel(true);
    ReloadLevelScene();
    GameController& replay = Controller();
    EXPECT_EQ(replay.customer()->gameObject()->name(), name);
    EXPECT_EQ(ClothOf(*replay.customer()), cloth);
    EXPECT_EQ(&replay.currentOrder(), order) << "the very list the record kept";
    EXPECT_EQ(replay.currentOrder(), entries);
    EXPECT_EQ(Manager().LevelChunksIndexes(), chunks);
    EXPECT_EQ(ActiveCustomers(), std::vector<std::string>{name});
  }
  // If every seed gave the same customer, the name comparisons above would prove nothing, so six
  // seeds must yield at least two names.
  EXPECT_GT(customersSeen.size(), 1u) << "new levels draw their customer";
}

TEST_F(RunStartTest, OrderIsStoredInTheRecordEvenWhenCandidatesRunOut) {
  // The progress and the chart are changed between the load and the wait, so the order is made
  // from them: with one scoop and no sauce unlocked, it ends up with a single entry.
  LoadLevel();
  Progress().SetUnlockedIcecreamsName({"Vanilla"});
  Progress().SetUnlockedSaucesName({});
  Manager().SetUnlockChart({UnlockChart{nullptr, 7, 3, 4}});
  WaitForLoad();
  ASSERT_EQ(Controller().currentOrder().size(), 1u);
  EXPECT_EQ(Controller().currentOrder().front()->assetName(), "Vanilla");
  EXPECT_EQ(Progress().Order().get(), &Controller().currentOrder());
}

TEST_F(RunStartTest, PressingOrderStartRunsAndHandsTheViewToTheFollowCamera) {
  LoadLevel();
  WaitForLoad();
  Seconds(1.1f);
  GameController& gc = Controller();
  GameObject& orderCam = Obj("OrderCamera");
  GameObject& followCam = Obj("FollowCamera");
  // Taken before the press as the glide's goal; being a copy, it stays fixed whatever the cameras
  // do later.
  const Vec3 followPos = followCam.transform().position();
  const Vec3 start = orderCam.transform().position();

  ASSERT_TRUE(PressButton(Obj("Canvas/OrderStartBtn")));
  // No frame has run since the press, so these changes must happen within the press itself.
  EXPECT_FALSE(gc.gameOver());
  EXPECT_TRUE(Runner().canMoveForward());
  EXPECT_FLOAT_EQ(Runner().minX(), -1.2f);
  EXPECT_FLOAT_EQ(Runner().maxX(), 1.2f);
  EXPECT_FALSE(Obj("Canvas/SettingBtn").activeSelf());
  EXPECT_FALSE(Obj("Canvas/OrderStartBtn").activeSelf());
  // The strip shows the order.
  const auto& order = gc.currentOrder();
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(Obj("Canvas/Strip").transform().GetChild(i)->gameObject()->GetComponent<Order>()->DataName(),
              order[i]->assetName());

  const float z0 = Runner().transform().position().z;
  Seconds(0.5f);
  EXPECT_GT(Runner().transform().position().z, z0) << "the runner runs at once";
  // Half a second in, the camera must have come nearer without having arrived, which rules out
  // both a jump and a camera that stands still.
  const float halfway = glm::distance(orderCam.transform().position(), followPos);
  EXPECT_GT(halfway, 0.01f);
  EXPECT_LT(halfway, glm::distance(start, followPos));
  EXPECT_TRUE(orderCam.activeSelf());
  EXPECT_FALSE(followCam.activeSelf());

  Seconds(0.55f);
  EXPECT_LT(glm::distance(orderCam.transform().position(), followPos), 1e-4f);
  // The difference is taken around the circle, so a yaw of 359.999 counts as a thousandth of a
  // degree from 0, not as nearly 360.
  EXPECT_NEAR(math::DeltaAngle(orderCam.transform().eulerAngles().x, 20), 0, 0.01f);
  EXPECT_NEAR(math::DeltaAngle(orderCam.transform().eulerAngles().y, 0), 0, 0.01f);
  EXPECT_FALSE(orderCam.activeSelf());
  EXPECT_TRUE(followCam.activeSelf());
  EXPECT_FALSE(gc.followCamera()->canFollow()) << "following starts 1.5 s after the press";
  // Moves from 1.05 s to 1.55 s after the press, just past the 1.5 s at which following starts.
  Seconds(0.5f);
  EXPECT_TRUE(gc.followCamera()->canFollow());
}

class SteeringTest : public RunStartTest {
 protected:
  // Leaves the level loaded but the run not started, so a test can also touch the screen before
  // the press.
  void SetUp() override {
    RunStartTest::SetUp();
    LoadLevel();
    WaitForLoad();
  }
  // The run as the order-start press starts it, from the moment the order camera has handed
  // over to the follow camera (which starts following only later, 1.5 s after the press), with
  // the runner back at the middle of the track.
  void StartRun() {
    Seconds(1.1f);  // the customer shows the order
    ASSERT_TRUE(PressButton(Obj("Canvas/OrderStartBtn")));
    // The cap of 600 frames turns a missing hand-over into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 600 && Obj("OrderCamera").activeSelf(); ++i) Frames(1);
    ASSERT_FALSE(Obj("OrderCamera").activeSelf()) << "the order camera never handed over";
    // The camera must still be at rest, because its own sideways move also steers a held finger.
    // With the hand-over about 1 s after the press, the tests have a little under half a second of
    // frames before following begins.
    ASSERT_FALSE(Controller().followCamera()->canFollow());
    Runner().transform().SetPosition(Vec3(0, 0.5f, 0));
  }
  // The world x the controller sees for a screen point.
  float WorldX(Vec2 screen) { return Camera::Main(world)->ScreenToWorldPoint(Vec3(screen, 10)).x; }
  float RunnerX() { return Runner().transform().position().x; }
  // frame time × the runner's steering gain in the fixture
  static constexpr float kGainPerFrame = kStep * 60;
};

TEST_F(SteeringTest, TheFingerSteersByItsSidewaysTravel) {
  StartRun();
  input().Press(0, {500, 800});
  Frames(1);
  EXPECT_FLOAT_EQ(RunnerX(), 0) << "the first touch only remembers where it is";
  input().Move(0, {520, 830});
  Frames(1);
  // Worked out after the frame, which is valid only while the camera stands still. The finger also
  // went up by 30, but only the x difference counts.
  const float dx = WorldX({520, 830}) - WorldX({500, 800});
  EXPECT_NEAR(RunnerX(), dx * kGainPerFrame, 1e-5f);
  EXPECT_FLOAT_EQ(Runner().transform().position().y, Player::kRunningHeight);
  const float afterMove = RunnerX();
  Frames(3);
  EXPECT_FLOAT_EQ(RunnerX(), afterMove) << "a finger held still under a still camera does not steer";
  input().Release(0);
  Frames(2);
  EXPECT_FLOAT_EQ(RunnerX(), afterMove);
}

TEST_F(SteeringTest, AFingerHeldStillSteersByTheCamerasSidewaysMove) {
  StartRun();
  input().Press(0, {540, 900});
  Frames(2);
  GameObject& cam = *Camera::Main(world)->gameObject();
  // The finger keeps its screen point, so the world point under it shifts by the camera's 0.2, and
  // the runner moves by that times the gain.
  cam.transform().Translate(Vec3(0.2f, 0, 0));
  Frames(1);
  EXPECT_NEAR(RunnerX(), 0.2f * kGainPerFrame, 1e-4f);
}

TEST_F(SteeringTest, OnlyTheFirstFingerSteers) {
  StartRun();
  input().Press(0, {540, 900});
  Frames(1);
  input().Press(1, {200, 900});
  Frames(1);
  // The second finger travels 200 pixels while the first is still down, and the runner must stay
  // at 0; then 20 pixels of the first are enough to move it.
  input().Move(1, {400, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(RunnerX(), 0);
  input().Move(0, {560, 900});
  Frames(1);
  EXPECT_GT(RunnerX(), 0);
}

// Before the order-start press and after the finish line the runner stands still but could
// be nudged within 0.3 of where it stopped; the finger must not do it.
TEST_F(SteeringTest, NoSteeringWhileTheGameIsOver) {
  auto dragRight = [this](const char* when) {
    EXPECT_TRUE(Controller().gameOver()) << when;
    // Sideways movement must be allowed here, so that a runner staying at 0 is due to the game
    // being over and not to a locked runner.
    ASSERT_TRUE(Runner().canMoveRightLeft()) << when;
    input().Press(0, {540, 900});
    Frames(1);
    input().Move(0, {700, 900});
    Frames(1);
    EXPECT_FLOAT_EQ(RunnerX(), 0) << when;
    // Lifts the finger so that the next drag starts with a fresh touch.
    input().Release(0);
    Frames(1);
  };
  dragRight("before the run");
  StartRun();
  GameObject& finish = world.CreateObject("FinishLine");
  finish.SetLayer(Player::kFinishLayer);
  // Raises the finish contact directly instead of running to the line, so the runner is still at x
  // 0 for the second drag.
  ComponentEvents::TriggerEnter(Runner(), finish.AddComponent<BoxCollider>());
  dragRight("after the finish");
}

}  // namespace
}  // namespace sundae::test
