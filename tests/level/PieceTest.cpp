// The stack piece on the track and in the stack: idle animations, the spawn report, the
// colour table, and switching the animation off.
#include "LevelFixture.h"
#include "level/Icecream.h"
#include "platform/anim/Animator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sundae::test {
namespace {

class PieceTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    IcecreamData& vanilla = Record<IcecreamData>("Vanilla");
    vanilla.SetColor(IcecreamData::COLOR::Red);
    IcecreamData& strawberry = Record<IcecreamData>("Strawberry");
    strawberry.SetCategory(IcecreamData::CATEGORY::Fruit);
    strawberry.SetIcecreamType(IcecreamData::ICECREAMTYPE::None);
    strawberry.SetFruitType(IcecreamData::FRUITTYPE::Strawberry);
    scoopPiece = &PieceTemplate("Vanilla", "[1, 1, 1]");
    fruitPiece = &PieceTemplate("Strawberry", "[0.5, 0.5, 0.5]");
    Icecream::OnSpawn.In(world).Add(this, [this](Icecream& p) { spawned.push_back(&p); });
  }

  const Template& PieceTemplate(const std::string& record, const std::string& scale) {
    return AddTemplate("Pieces/" + record, R"({"name": ")" + record + R"(", "layer": 6, "scale": )" + scale + R"(,
      "components": [{"type": "Icecream", "settings": {"m_icecreamData": ")" +
                                               record + R"("}},
                     {"type": "MeshRenderer"}, {"type": "MeshCollider"}, {"type": "BoxCollider"},
                     {"type": "Animator"}],
      "children": [{"name": "SauceLayer"}]})");
  }
  // A holder slot at `at`, turned by `euler`, with a piece created in it as a holder does
  // (but keeping the template's scale, so the fruit enlargement shows).
  Icecream& InSlot(const Template& t, const Vec3& at, const Vec3& euler = Vec3(0, 0, 0)) {
    GameObject& slot = world.CreateObject("Slot");
    slot.transform().SetPosition(at);
    slot.transform().SetEulerAngles(euler);
    GameObject& piece = Instantiate(world, t, &slot.transform());
    piece.transform().SetLocalPosition(Vec3(0, 0, 0));
    return *piece.GetComponent<Icecream>();
  }
  static Transform& SlotOf(Icecream& p) { return *p.transform().parent(); }

  const Template* scoopPiece = nullptr;
  const Template* fruitPiece = nullptr;
  std::vector<Icecream*> spawned;
};

// A fruit grows 1.3 times and bobs its slot 0.1 along the slot's up axis, 0.5 s each way.
TEST_F(PieceTest, TrackFruitGrowsAndBobsItsSlot) {
  Icecream& fruit = InSlot(*fruitPiece, Vec3(0.6f, 0.5f, 3), Vec3(20, 0, 0));
  Transform& slot = SlotOf(fruit);
  const Vec3 rest = slot.position();
  const Vec3 top = rest + slot.up() * 0.1f;
  Frames(30);
  EXPECT_NEAR(fruit.transform().localScale().x, 0.65f, 1e-5f);
  EXPECT_LT(glm::distance(slot.position(), top), 1e-3f);
  Frames(15);
  const float halfway = glm::distance(slot.position(), rest);
  EXPECT_GT(halfway, 0.01f);
  EXPECT_LT(halfway, 0.09f);
  Frames(15);
  EXPECT_LT(glm::distance(slot.position(), rest), 1e-3f);
  Frames(30);
  EXPECT_LT(glm::distance(slot.position(), top), 1e-3f) << "and again, without end";
  EXPECT_NEAR(fruit.transform().localScale().x, 0.65f, 1e-5f) << "the fruit itself does not pulse";
}

TEST_F(PieceTest, TrackScoopPulsesBetweenItsScaleAndOnePointTwo) {
  Icecream& scoop = InSlot(*scoopPiece, Vec3(-0.6f, 0.5f, 3));
  const Vec3 rest = SlotOf(scoop).position();
  Frames(30);
  EXPECT_NEAR(scoop.transform().localScale().x, 1.2f, 1e-3f);
  EXPECT_NEAR(scoop.transform().localScale().y, 1.2f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(scoop.transform().localScale().z, 1.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(scoop.transform().localScale().x, 1.2f, 1e-3f);
  EXPECT_EQ(SlotOf(scoop).position(), rest);
}

// Every piece reports itself on its first frame and makes its mesh collider a trigger; a
// carried piece starts no idle animation and keeps scale 1, fruit or not.
TEST_F(PieceTest, CarriedPieceReportsButStaysStill) {
  for (const Template* t : {scoopPiece, fruitPiece}) {
    spawned.clear();
    GameObject& stack = world.CreateObject("StackParent");
    GameObject& obj = Instantiate(world, *t, &stack.transform());
    obj.transform().SetLocalScale(Vec3(1, 1, 1));
    Icecream& piece = *obj.GetComponent<Icecream>();
    piece.IsInFunnel = true;
    EXPECT_TRUE(spawned.empty()) << "not before the first frame";
    const Vec3 stackAt = stack.transform().position();
    Frames(1);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], &piece);
    EXPECT_TRUE(piece.meshCollider()->isTrigger());
    EXPECT_FALSE(piece.idleSequence().IsActive());
    Frames(30);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(stack.transform().position(), stackAt);
  }
}

TEST_F(PieceTest, TrackPieceReportsOnItsFirstFrame) {
  Icecream& scoop = InSlot(*scoopPiece, Vec3(0, 0.5f, 1));
  EXPECT_TRUE(spawned.empty());
  Frames(1);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], &scoop);
  EXPECT_TRUE(scoop.meshCollider()->isTrigger());
  EXPECT_TRUE(scoop.idleSequence().IsActive());
}

// DisableAnim sets the animator to the flag and ends the idle animation either way.
TEST_F(PieceTest, DisableAnimEndsTheIdleWhateverTheFlag) {
  for (bool status : {true, false}) {
    SCOPED_TRACE(status);
    Icecream& fruit = InSlot(*fruitPiece, Vec3(0, 0.5f, 1));
    Ref<Animator> animator = fruit.gameObject()->GetComponent<Animator>();
    animator->SetEnabled(!status);
    Frames(10);
    fruit.DisableAnim(status);
    EXPECT_EQ(animator->enabled(), status);
    EXPECT_FALSE(fruit.idleSequence().IsActive());
    const Vec3 slotAt = SlotOf(fruit).position();
    Frames(20);
    EXPECT_EQ(SlotOf(fruit).position(), slotAt);
  }
}

// A collected fruit is destroyed while its slot stays: the slot stops bobbing.
TEST_F(PieceTest, DestroyedFruitStopsBobbingItsSlot) {
  Icecream& fruit = InSlot(*fruitPiece, Vec3(0, 0.5f, 1));
  Transform& slot = SlotOf(fruit);
  Frames(10);
  world.Destroy(fruit.gameObject());
  Frames(1);
  const Vec3 at = slot.position();
  Frames(30);
  EXPECT_EQ(slot.position(), at);
}

TEST_F(PieceTest, ChangeColorTakesTheMaterialOfTheColourNumber) {
  std::vector<const Material*> table;
  for (int c = 0; c < 8; ++c) table.push_back(&store().Create<Material>("Colour" + std::to_string(c)));
  Icecream& scoop = InSlot(*scoopPiece, Vec3(0, 0.5f, 1));
  scoop.ChangeColor(table);  // before the first frame too
  MeshRenderer& renderer = *scoop.gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer.material(), table[2]);  // Red is colour number 2

  // A table too short for the colour is named in the log and changes nothing.
  Frames(1);
  scoop.ChangeColor({table[0], table[1]});
  EXPECT_EQ(renderer.material(), table[2]);
  EXPECT_TRUE(Log::Contains("colour number 2"));
}

}  // namespace
}  // namespace sundae::test
