// The item machine's hand-over: the arm lowers to just above the top piece (0.7 over a
// fruit, 0.8 over a scoop) and the item then rides on that piece; the two other hand-overs.
#include "LevelFixture.h"
#include "level/Icecream.h"
#include "level/ProgMechine.h"
#include "level/StackCarrier.h"
#include "platform/anim/Animator.h"

namespace sundae {

// Calls two ProgMechine steps directly, so tests can start these hand-overs without MoveDown.
class ProgMechineTestAccess {
 public:
  static void AttachObjectToPlayer(ProgMechine& m) { m.AttachObjectToPlayer(); }
  static void MoveDownAnim(ProgMechine& m) { m.MoveDownAnim(); }
};

namespace test {
namespace {

// Stands in for the runner: a stack parent whose children are the carried pieces.
class FakeRunner : public Component, public StackCarrier {
 public:
  GameObject* stack = nullptr;
  GameObject* Icecreams() const override { return stack; }
};

class ProgMechineTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    scoop = &Record<IcecreamData>("Vanilla");
    IcecreamData& f = Record<IcecreamData>("Strawberry");
    f.SetCategory(IcecreamData::CATEGORY::Fruit);
    fruit = &f;

    GameObject& r = world.CreateObject("Runner");
    r.transform().SetPosition(Vec3(-0.6f, 0.5f, 10));
    runner = &r.AddComponent<FakeRunner>();
    runner->stack = &world.CreateObject("StackParent", &r.transform());

    GameObject& m = world.CreateObject("ItemMachine");
    m.transform().SetPosition(Vec3(-1.5f, 0, 10));
    GameObject& arm = world.CreateObject("Arm", &m.transform());
    // Puts the arm at world (-0.6, 6, 10), straight above the runner's stack, with the item 0.3
    // below it at 5.7.
    arm.transform().SetLocalPosition(Vec3(0.9f, 6, 0));
    held = &world.CreateObject("Candy", &arm.transform());
    held->transform().SetLocalPosition(Vec3(0, -0.3f, 0));
    machine = &m.AddComponent<ProgMechine>();
    machine->SetArm(arm.Self(), held->Self());
    this->arm = &arm;
    animator = &m.AddComponent<Animator>();
    // Starts disabled so that the frame-by-frame test can see the hand-over switch it on.
    animator->SetEnabled(false);
    Frames(1);  // the machine finds the runner
  }

  // Adds a piece on top: with the runner at 0.5, the first stands at world y 2.5 and the second at
  // 3.0. The count is taken before the new child joins, or each piece would sit 0.5 too high.
  GameObject& Carry(const IcecreamData* data) {
    const size_t n = runner->stack->transform().childCount();
    GameObject& piece = world.CreateObject("Piece", &runner->stack->transform());
    piece.transform().SetLocalPosition(Vec3(0, 2.0f + 0.5f * static_cast<float>(n), 0));
    Icecream& ic = piece.AddComponent<Icecream>();
    ic.IsInFunnel = true;
    ic.SetIcecreamData(data);
    return piece;
  }
  Transform& Arm() { return arm->transform(); }

  const IcecreamData* scoop = nullptr;
  const IcecreamData* fruit = nullptr;
  FakeRunner* runner = nullptr;
  ProgMechine* machine = nullptr;
  GameObject* held = nullptr;
  GameObject* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(ProgMechineTest, ArmStopsAboveTheTopPieceAndTheItemRidesOnIt) {
  struct Case {
    bool fruitOnTop;
    float above;
  };
  for (const Case c : {Case{true, 0.7f}, Case{false, 0.8f}}) {
    SCOPED_TRACE(c.fruitOnTop ? "fruit on top" : "scoop on top");
    // A scoop lies below in both cases, so only the top piece may set the gap. With the top at
    // 3.0, the arm has to stop at 3.7 over a fruit and 3.8 over a scoop.
    Carry(scoop);
    GameObject& top = Carry(c.fruitOnTop ? fruit : scoop);
    const float topY = top.transform().position().y;
    Arm().SetPosition(Vec3(-0.6f, 6.5f, 10));

    machine->MoveDown();
    Seconds(0.5f);
    EXPECT_GT(Arm().position().y, topY + c.above + 0.01f) << "still on its way";
    EXPECT_EQ(held->transform().parent(), &Arm());
    Seconds(0.55f);
    EXPECT_NEAR(Arm().position().y, topY + c.above, 1e-4f);
    EXPECT_EQ(held->transform().parent(), &top.transform());
    const Vec3 onPiece = held->transform().position();
    EXPECT_NEAR(onPiece.y, topY + c.above - 0.3f, 1e-4f) << "handed over where it was";

    // It now rides with the stack.
    runner->gameObject()->transform().Translate(Vec3(0, 0, 2));
    EXPECT_NEAR(held->transform().position().z, onPiece.z + 2, 1e-4f);
    runner->gameObject()->transform().Translate(Vec3(0, 0, -2));
    // The item is a child of the top piece by now, so it returns to the arm before the pieces are
    // destroyed, or it would go with them.
    held->transform().SetParent(&Arm(), false);
    held->transform().SetLocalPosition(Vec3(0, -0.3f, 0));
    for (Transform* p : runner->stack->transform().children()) world.Destroy(p->gameObject());
    // Lets the pieces leave the stack; Carry would otherwise count them and place the next round's
    // pieces higher.
    Frames(1);
  }
}

TEST_F(ProgMechineTest, EmptyStackMovesNothing) {
  const Vec3 armAt = Arm().position();
  machine->MoveDown();
  // Longer than the 1.05 s within which a descent finishes above, so a move would have shown.
  Seconds(1.5f);
  EXPECT_EQ(Arm().position(), armAt);
  EXPECT_EQ(held->transform().parent(), &Arm());
}

TEST_F(ProgMechineTest, FrameByFrameHandOverGoesToTheRunnerAndFiresMoveDown) {
  GameObject& top = Carry(scoop);
  const Vec3 topAt = top.transform().position();
  Arm().SetPosition(Vec3(topAt.x, topAt.y + 1.3f, topAt.z));  // the item 1.0 above the piece
  ProgMechineTestAccess::MoveDownAnim(*machine);
  Frames(50);
  EXPECT_EQ(held->transform().parent(), &Arm()) << "0.01 per frame: not there yet";
  // After 90 frames an unchecked descent would leave 0.10 between item and piece. It stops at the
  // first step within 0.23 instead, after 77 or 78 steps depending on rounding, hence the narrow
  // window below.
  Frames(40);
  // Unlike MoveDown, this path parents the item to the runner itself, not to the top piece.
  EXPECT_EQ(held->transform().parent(), &runner->gameObject()->transform());
  EXPECT_LE(glm::distance(held->transform().position(), topAt), 0.23f + 1e-4f);
  EXPECT_GT(glm::distance(held->transform().position(), topAt), 0.21f);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->GetBool("MoveDown"));
}

TEST_F(ProgMechineTest, AttachToPlayerKeepsTheWorldPosition) {
  const Vec3 at = held->transform().position();
  // No frame runs before the checks, so the hand-over happens within the call. Keeping the local
  // offset instead would drop the item from y 5.7 to 0.2.
  ProgMechineTestAccess::AttachObjectToPlayer(*machine);
  EXPECT_EQ(held->transform().parent(), &runner->gameObject()->transform());
  EXPECT_LT(glm::distance(held->transform().position(), at), 1e-5f);
}

}  // namespace
}  // namespace test
}  // namespace sundae
