// The crash hands the stack to the physics simulation: what is handed over, the empty stack
// parent it leaves, and pieces that really tumble onto the floor while the runner runs on.
#include "RunnerFixture.h"
#include "platform/physics/MeshCollider.h"

namespace sundae::test {
namespace {

class PlayerCrashTest : public RunnerTest {};

TEST_F(PlayerCrashTest, RunnersOwnPartsStayUnlessWholeBody) {
  MakeRunner(true);
  GameObject& runner = *player().gameObject();
  auto& ownMesh = runner.AddComponent<MeshCollider>();
  CollectScoops(2, Vanilla());
  // One piece not created by collection (the shop places its own) drops as well.
  GameObject& placed = world.CreateObject("Placed", &stackParent());
  std::vector<Ref<GameObject>> pieces{player().icecreams()[0], player().icecreams()[1], placed.Self()};

  player().ActivePhysics(false);
  EXPECT_TRUE(player().icecreams().empty());
  EXPECT_EQ(stackParent().childCount(), 0u);
  for (auto& piece : pieces) EXPECT_EQ(piece->transform().parent(), nullptr);
  for (size_t k = 0; k < 2; ++k) {
    GameObject& piece = *pieces[k];
    EXPECT_TRUE(piece.GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(piece.GetComponent<MeshCollider>()->enabled());
    EXPECT_FALSE(piece.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(piece.GetComponent<Rigidbody>()->useGravity());
  }
  EXPECT_TRUE(runner.GetComponent<Rigidbody>()->isKinematic()) << "the runner runs on";
  EXPECT_FALSE(runner.GetComponent<Rigidbody>()->useGravity());
  EXPECT_TRUE(ownMesh.enabled());
  EXPECT_TRUE(runner.GetComponent<BoxCollider>()->isTrigger());

  player().ActivePhysics(true);
  EXPECT_FALSE(runner.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(runner.GetComponent<Rigidbody>()->useGravity());
  EXPECT_FALSE(ownMesh.enabled());
}

TEST_F(PlayerCrashTest, DropOnAnEmptyStackKeepsTheList) {
  MakeRunner(true);
  player().ActivePhysics(false);
  EXPECT_TRUE(player().icecreams().empty());
  EXPECT_EQ(stackParent().childCount(), 0u);
}

// With real contacts: the runner runs into an obstacle with three pieces, the handler drops
// them as the level controller does, they land on the floor behind it and lie still, and the
// next collected piece starts a new stack at the bottom place.
TEST_F(PlayerCrashTest, DroppedPiecesLandOnTheFloorAndTheStackStartsAgain) {
  Floor();
  MakeRunner(true, 4.0f);
  CollectScoops(3, Vanilla());
  std::vector<Ref<GameObject>> dropped(player().icecreams().begin(), player().icecreams().end());
  Thing("Obstacle", Player::kObstacleLayer, Vec3(0, 0.5f, 4)).GetComponent<BoxCollider>()->SetSize(Vec3(3, 1, 0.2f));
  int hits = 0;
  player().OnObsHit.Add(&hits, [&] {
    ++hits;
    player().ActivePhysics(false);
  });

  Seconds(1.5f);
  ASSERT_EQ(hits, 1);
  EXPECT_EQ(stackParent().childCount(), 0u);
  // The runner has no mesh collider of its own, so none of the pieces' is spared.
  for (auto& piece : dropped) EXPECT_FALSE(piece->GetComponent<MeshCollider>()->enabled());
  Seconds(3);
  for (auto& piece : dropped) {
    ASSERT_TRUE(piece);
    const Vec3 p = piece->transform().position();
    EXPECT_GT(p.y, 0.0f) << "on the floor, not through it";
    EXPECT_LT(p.y, 0.6f) << "fell from the stack";
    EXPECT_LT(glm::length(piece->GetComponent<Rigidbody>()->velocity()), 0.05f) << "lies still";
    EXPECT_LT(p.z, player().transform().position().z - 3) << "left behind";
  }

  player().CreateIceCream(TrackPiece(Vanilla(), player().transform().position()));
  Seconds(0.5f);
  ASSERT_EQ(stackParent().childCount(), 1u);
  EXPECT_EQ(stackParent().GetChild(0)->localPosition(), Vec3(0, 2, 0));
}

// With real contacts: a piece on the track is touched once; the carried copy made in its
// place overlaps the runner too but is never collected again.
TEST_F(PlayerCrashTest, RealContactCollectsEachTrackPieceOnce) {
  MakeRunner(true, 4.0f);
  TrackPiece(Vanilla(), Vec3(0, 0.5f, 2));
  TrackPiece(Vanilla(), Vec3(0.2f, 0.5f, 4));
  int collected = 0;
  player().OnGetIcecream.Add(&collected, [&](Icecream& piece) {
    ++collected;
    player().CreateIceCream(piece);
  });
  Seconds(2);
  EXPECT_EQ(collected, 2);
  EXPECT_EQ(stackParent().childCount(), 2u);
}

}  // namespace
}  // namespace sundae::test
