// Powder grains under real physics: the first landing on a stack piece is reported once,
// layer 8 removes a grain, and a grain sticks to its piece only within 0.28.
#include "LevelFixture.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace sundae::test {
namespace {

class PowderGrainTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    sprinkles = &Record<PowderData>("Sprinkles");
    grain = &AddTemplate("Test/Grain", R"({"name": "Grain", "components": [
        {"type": "Powder", "settings": {"m_powderData": "Sprinkles"}},
        {"type": "Rigidbody", "settings": {"mass": 0.01, "light": true}},
        {"type": "SphereCollider", "settings": {"radius": 0.03}}]})");
    Powder::OnPouringPowder.In(world).Add(this, [this](Powder& p, Icecream* piece) {
      reports.push_back({&p, piece});
      if (piece && stickAfter >= 0) p.AttachToIcecream(*piece, stickAfter);
    });
  }

  // A carried piece: layer 6, a trigger mesh collider, moved by its (kinematic) runner.
  Icecream& Piece(const std::string& name, const Vec3& at) {
    GameObject& obj = world.CreateObject(name);
    obj.SetLayer(6);
    obj.transform().SetPosition(at);
    obj.AddComponent<Rigidbody>().SetKinematic(true);
    MeshCollider& mesh = obj.AddComponent<MeshCollider>();
    mesh.SetMesh("sphere");
    mesh.SetSize(Vec3(0.4f, 0.4f, 0.4f));
    Icecream& ic = obj.AddComponent<Icecream>();
    ic.IsInFunnel = true;
    return ic;
  }
  GameObject& Floor(float y) {
    GameObject& floor = world.CreateObject("Floor");
    floor.SetLayer(8);
    floor.transform().SetPosition(Vec3(0, y, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(4, 0.2f, 4));
    return floor;
  }
  Powder& Grain(const Vec3& at, bool gravity = true) {
    GameObject& g = Spawn(*grain, at);
    g.GetComponent<Rigidbody>()->SetUseGravity(gravity);
    return *g.GetComponent<Powder>();
  }

  struct Report {
    Powder* powder;
    Icecream* piece;
  };
  const PowderData* sprinkles = nullptr;
  const Template* grain = nullptr;
  std::vector<Report> reports;
  float stickAfter = -1;  // < 0: the subscriber does not ask the grain to stick
};

TEST_F(PowderGrainTest, GrainThroughTwoPiecesReportsTheFirstOnly) {
  Icecream& upper = Piece("Upper", Vec3(0, 3.0f, 0));
  Piece("Lower", Vec3(0, 2.5f, 0));
  Powder& p = Grain(Vec3(0, 3.6f, 0));
  Seconds(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].powder, &p);
  EXPECT_EQ(reports[0].piece, &upper);
  EXPECT_EQ(p.Data(), sprinkles);
  EXPECT_TRUE(p.isCollide());
}

// Landing on a piece and then on the floor in the same fall: the grain is gone, and the
// sticking it was asked for never happens.
TEST_F(PowderGrainTest, FloorRemovesTheGrainAndItsSticking) {
  stickAfter = 0.5f;
  Icecream& piece = Piece("Piece", Vec3(0, 1.0f, 0));
  Floor(0);
  Powder& p = Grain(Vec3(0, 1.5f, 0));
  Ref<GameObject> g = p.gameObject()->Self();
  Seconds(1.5f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(g);
  EXPECT_EQ(piece.transform().childCount(), 0u);
}

// The timed call sticks a grain within 0.28 of its piece (facing it), and lets one 0.3 away
// fall on.
TEST_F(PowderGrainTest, StickingNeedsTheGrainWithinReach) {
  struct Case {
    float distance;
    bool sticks;
  };
  for (const Case c : {Case{0.25f, true}, Case{0.3f, false}}) {
    SCOPED_TRACE(c.distance);
    Icecream& piece = Piece("Piece", Vec3(5, 2, 0));
    Powder& p = Grain(Vec3(5 + c.distance * 0.6f, 2 + c.distance * 0.8f, 0), false);
    Frames(1);
    p.AttachToIcecream(piece, 0);
    Frames(1);
    Rigidbody& body = *p.gameObject()->GetComponent<Rigidbody>();
    if (c.sticks) {
      EXPECT_EQ(p.transform().parent(), &piece.transform());
      EXPECT_TRUE(body.isKinematic());
      const Vec3 towards = glm::normalize(piece.transform().position() - p.transform().position());
      EXPECT_GT(glm::dot(p.transform().forward(), towards), 0.9999f);
      // It rides on the piece.
      piece.transform().Translate(Vec3(0, 0, 1));
      EXPECT_NEAR(p.transform().position().z, 1.0f, 1e-5f);
    } else {
      EXPECT_EQ(p.transform().parent(), nullptr);
      EXPECT_FALSE(body.isKinematic());
    }
    world.Destroy(piece.gameObject());
    world.Destroy(p.gameObject());
    Frames(1);
  }
}

// Solid contacts count like trigger ones; a layer-6 object without a piece is reported with
// none.
TEST_F(PowderGrainTest, SolidLandingOnALayerSixObjectWithoutAPiece) {
  GameObject& shelf = world.CreateObject("Shelf");
  shelf.SetLayer(6);
  shelf.transform().SetPosition(Vec3(0, 1, 0));
  shelf.AddComponent<BoxCollider>().SetSize(Vec3(1, 0.2f, 1));
  Powder& p = Grain(Vec3(0, 1.5f, 0));
  Seconds(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].powder, &p);
  EXPECT_EQ(reports[0].piece, nullptr);
  EXPECT_GT(p.transform().position().y, 1.0f) << "it lies on the shelf";
}

}  // namespace
}  // namespace sundae::test
