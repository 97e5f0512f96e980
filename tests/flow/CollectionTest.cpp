// What the level controller does with what the runner touches and with what lands on the
// stack: the stack grows and is painted, pours dress it, the ticks follow, an item machine
// moves the runner aside, an obstacle knocks the stack off.
#include <gtest/gtest.h>

#include "CollectionFixture.h"
#include "level/Gate.h"
#include "level/Pit.h"
#include "level/Powder.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "platform/render/MeshRenderer.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

using Strings = std::vector<std::string>;

// The helpers put bare objects into the world. The tests then bring about the contact with Touch
// or raise the pouring event by hand, so each result depends on the controller's handling and not
// on where the runner happens to be.
class CollectionTest : public StackFlowTest {
 protected:
  // An object the runner can touch, carrying component T.
  template <class T>
  T& Station(const std::string& name, const Vec3& at) {
    GameObject& obj = world.CreateObject(name);
    obj.transform().SetPosition(at);
    obj.AddComponent<BoxCollider>().SetTrigger(true);
    return obj.AddComponent<T>();
  }
  // A drop gets neither a position nor a collider: it matters only as the argument of
  // OnPouringSauce, which the test raises itself.
  Sauce& Drop(const char* sauce) {
    Sauce& drop = world.CreateObject("Drop").AddComponent<Sauce>();
    drop.SetData(Rec<SauceData>(sauce));
    return drop;
  }
};

TEST_F(CollectionTest, ACollectedScoopOrFruitJoinsTheStackPaintedAndTickedAtOnce) {
  StartLevel({"Vanilla", "Strawberry"});
  std::vector<size_t> stackWhenRaised;
  // The handler writes into a local vector through a reference, so it is registered under this and
  // taken off again by the same key at the end of the test.
  GameController::OnGetIceCream.In(world).Add(this, [&] { stackWhenRaised.push_back(StackParent().childCount()); });
  const Vec3 offset0 = Controller().followCamera()->offset();

  Icecream& scoop = TrackPiece("Vanilla");
  Frames(1);
  Touch(*scoop.gameObject());
  // No frame runs between the touch and this check, so a tick that needed even one update would
  // fail here.
  EXPECT_EQ(Ticked(), Strings{"Vanilla"}) << "ticked within the contact, without waiting";
  Icecream& fruit = TrackPiece("Strawberry");
  Frames(1);
  Touch(*fruit.gameObject());
  Frames(2);

  // The handler records the child count at each raise: 0 for the scoop and 1 for the fruit. Were
  // the piece added first, the list would read 1, 2.
  EXPECT_EQ(stackWhenRaised, (std::vector<size_t>{0, 1})) << "the stations hear of it before the stack grows";
  ASSERT_EQ(StackParent().childCount(), 2u);
  EXPECT_EQ(StackParent().GetChild(0)->gameObject()->name(), "Piece");
  EXPECT_EQ(StackParent().GetChild(1)->gameObject()->name(), "Slice") << "a fruit comes as its slice";
  EXPECT_EQ(Piece(0).IcecreamData(), Rec("Vanilla"));
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Strawberry"}));
  // Each piece wears the material of its colour number (White 1, Red 2).
  EXPECT_EQ(Piece(0).gameObject()->GetComponent<MeshRenderer>()->materials()[0], store().Find<Material>("M1"));
  EXPECT_EQ(Piece(1).gameObject()->GetComponent<MeshRenderer>()->materials()[0], store().Find<Material>("M2"));
  const Vec3 offset = Controller().followCamera()->offset();
  // Two pieces move the camera by two steps, up in y and back in z. The z difference is taken the
  // other way round because z falls.
  EXPECT_NEAR(offset.y - offset0.y, 2 * CameraController::kZoomOutStep, 1e-5f);
  EXPECT_NEAR(offset0.z - offset.z, 2 * CameraController::kZoomOutStep, 1e-5f);
  GameController::OnGetIceCream.In(world).Remove(this);
}

TEST_F(CollectionTest, ABurstOfSauceDropsUpdatesTheTicksOnceASecondAfterTheLastDrop) {
  StartLevel({"Vanilla", "Caramel"});
  Collect({"Vanilla"});
  ASSERT_EQ(Ticked(), Strings{"Vanilla"});
  Sauce& drop = Drop("Caramel");
  // The raises come at 0, 0.2 and 0.4 s, with no wait after the last one. Each must restart the
  // one-second delay: counted from the first drop, the tick would already be there at the 1.35 s
  // check.
  for (int i = 0; i < 3; ++i) {
    Sauce::OnPouringSauce.In(world).Raise(drop);
    if (i < 2) Seconds(0.2f);
  }
  // The sauce is on the piece as soon as the event has been raised; only the tick waits.
  EXPECT_EQ(Piece(0).SauceData(), Rec("Caramel"));
  Seconds(0.95f);
  EXPECT_EQ(Ticked(), Strings{"Vanilla"}) << "1.35 s after the first drop, 0.95 s after the last";
  Seconds(0.1f);
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Caramel"}));
}

TEST_F(CollectionTest, AGateSaucesEveryPieceAndTicksHalfASecondLater) {
  StartLevel({"Vanilla", "Berry"});
  // Choco is not in the order, so it adds no tick, but it gives the gate a second piece to sauce.
  Collect({"Vanilla", "Choco"});
  Gate& gate = Station<Gate>("Gate", Vec3(0, 0.5f, 3));
  gate.SetData(Rec<SauceData>("Berry"));
  Touch(*gate.gameObject());
  EXPECT_EQ(Piece(0).SauceData(), Rec("Berry"));
  EXPECT_EQ(Piece(1).SauceData(), Rec("Berry"));
  // The checks at 0.45 s and 0.55 s enclose the half second from both sides.
  Seconds(0.45f);
  EXPECT_EQ(Ticked(), Strings{"Vanilla"});
  Seconds(0.1f);
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Berry"}));
}

TEST_F(CollectionTest, APowderGrainCountsOnlyOnACarriedPiece) {
  StartLevel({"Vanilla", "Rainbow"});
  Collect({"Vanilla"});
  Powder& grain = world.CreateObject("Grain").AddComponent<Powder>();
  grain.SetData(Rec<PowderData>("Rainbow"));

  Icecream& onTrack = TrackPiece("Choco");
  Frames(1);
  // Neither raise may count: the first names a piece that still lies on the track, the second no
  // piece at all.
  Powder::OnPouringPowder.In(world).Raise(grain, &onTrack);
  Powder::OnPouringPowder.In(world).Raise(grain, nullptr);
  // This wait outlasts the one-second tick delay, so a tick wrongly started by either raise would
  // show by now.
  Seconds(1.2f);
  EXPECT_EQ(onTrack.PowderData(), nullptr);
  EXPECT_EQ(Ticked(), Strings{"Vanilla"});

  // The same grain is raised again, so the piece it lands on is the only difference from the
  // refused raises.
  Powder::OnPouringPowder.In(world).Raise(grain, &Piece(0));
  EXPECT_EQ(Piece(0).PowderData(), Rec("Rainbow"));
  Seconds(0.95f);
  EXPECT_EQ(Ticked(), Strings{"Vanilla"});
  Seconds(0.1f);
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Rainbow"}));
}

TEST_F(CollectionTest, AnItemMachineStopsTheRunnerGivesTheTopPieceItsItemAndMovesTheRunnerAside) {
  struct Case {
    float machineX, runnerX;
  };
  // Left of the track the runner goes 0.9 right of the machine; at 0 or to the right, 0.9 left.
  for (const Case& c : {Case{-1.0f, -0.1f}, Case{0.0f, -0.9f}, Case{0.5f, -0.4f}}) {
    SCOPED_TRACE(c.machineX);
    StartLevel({"Vanilla", "Candy"});
    // The unordered Choco lies at the bottom and the ordered Vanilla on top, so the item must go
    // to index 1 and Vanilla is the only tick before it.
    Collect({"Choco", "Vanilla"});
    const Vec3 at = Runner().transform().position();
    // The machine stands 1 ahead of wherever collecting has left the runner, so only its x differs
    // between the cases.
    ProgMechine& machine = Station<ProgMechine>("Machine", Vec3(c.machineX, 0.5f, at.z + 1));
    machine.SetData(Rec<ItemData>("Candy"));
    Touch(*machine.gameObject());
    EXPECT_FALSE(Runner().canMoveForward());
    EXPECT_FALSE(Runner().canMoveRightLeft()) << "no steering under the machine";
    EXPECT_EQ(Piece(1).ItemData(), Rec("Candy")) << "the top piece takes the item";
    EXPECT_EQ(Piece(0).ItemData(), nullptr);
    // At 0.55 s the sidestep is complete but the item's tick is still due; it must be there at
    // 1.05 s, and the run must have resumed by 2.05 s.
    Seconds(0.55f);
    EXPECT_NEAR(Runner().transform().position().x, c.runnerX, 1e-4f);
    EXPECT_EQ(Ticked(), Strings{"Vanilla"});
    Seconds(0.5f);
    EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Candy"}));
    Seconds(1.0f);
    EXPECT_TRUE(Runner().canMoveForward()) << "the runner moves on 2 s after the stop";
  }
}

TEST_F(CollectionTest, AnObstacleKnocksTheWholeStackOffButTheTicksStay) {
  StartLevel({"Vanilla", "Choco"});
  Collect({"Vanilla", "Choco", "PinkVanilla"});
  std::vector<int> lost;
  // The event carries the number of pieces lost. The expected list holds a single 3, so the stack
  // must go in one raise, not in three raises of one piece.
  GameController::OnLooseIceCream.In(world).Add(this, [&](int n) { lost.push_back(n); });
  GameObject& barrier = world.CreateObject("Barrier");
  // The barrier carries no component of its own beyond the collider; the layer is what marks it as
  // an obstacle.
  barrier.SetLayer(Player::kObstacleLayer);
  barrier.AddComponent<BoxCollider>().SetTrigger(true);
  Touch(barrier);
  EXPECT_EQ(lost, std::vector<int>{3});
  EXPECT_EQ(StackParent().childCount(), 0u);
  EXPECT_TRUE(Runner().canMoveForward()) << "the run goes on";
  // Ticks can follow a change with a delay of up to a second, so the wait gives a late clearing
  // time to show.
  Seconds(1.1f);
  EXPECT_EQ(Ticked(), (Strings{"Vanilla", "Choco"})) << "a lost piece clears no tick";
  GameController::OnLooseIceCream.In(world).Remove(this);
}

TEST_F(CollectionTest, APitLiftsTheRunnerAndTintsTheStackWithoutChangingWhatItCarries) {
  StartLevel({"Vanilla", "Choco"});
  Collect({"Vanilla"});
  Pit& pit = Station<Pit>("Pit", Runner().transform().position() + Vec3(0, 0, 1));
  // Choco is ordered but not carried. If the tint counted as a change of flavour, a Choco tick
  // would appear and the last check would fail.
  pit.SetData(Rec<IcecreamData>("Choco"));
  Touch(*pit.gameObject());
  Seconds(0.3f);
  EXPECT_GT(Runner().transform().position().y, 0.55f) << "lifted over the pit";
  Seconds(2.5f);
  EXPECT_EQ(Piece(0).IcecreamData(), Rec("Vanilla"));
  EXPECT_EQ(Ticked(), Strings{"Vanilla"}) << "the tint is only the look";
}

}  // namespace
}  // namespace sundae::test
