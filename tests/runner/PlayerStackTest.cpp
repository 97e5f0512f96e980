// The stack: collection into stack places, the white plain scoop count, sauces with their
// growing layers, powders, items, recolouring and the top piece's trigger switch.
#include "RunnerFixture.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "level/Powder.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sundae::test {
namespace {

// Drives the runner's stack by direct calls on the player instead of through contacts, then reads
// the outcome from the stack parent's children, where index 0 is the bottom piece. The runner has
// no body and a move speed of 0, so only the calls and the frames stepped after them change the
// stack. Tests that start from a ready stack use CollectScoops, which also waits half a second so
// that landing animations are over before anything is measured. Operations that run over time are
// sampled midway and again after their end.
class PlayerStackTest : public RunnerTest {
 protected:
  // The base set-up must come first, because it registers the templates that track pieces and
  // records are built from. The runner is moved off the origin so that a stack place, which is
  // local to the stack parent, can't be mistaken for a world position.
  void SetUp() override {
    RunnerTest::SetUp();
    MakeRunner();
    player().transform().SetPosition(Vec3(0.3f, 0.5f, 2));
  }
  GameObject& Piece(size_t i) { return *stackParent().GetChild(i)->gameObject(); }
  Icecream& PieceData(size_t i) { return *Piece(i).GetComponent<Icecream>(); }
  // Relies on the sauce layer being the piece's first child, as in kPieceJson; another child
  // placed before it would be measured instead.
  GameObject& Layer(size_t i) { return *Piece(i).transform().GetChild(0)->gameObject(); }
  // The sauce keeps a pointer to its material, so both are created in the store rather than as
  // locals of this helper.
  const SauceData& Sauce(const std::string& name, const Color& color) {
    Material& m = store().Create<Material>(name + "Material");
    m.color = color;
    SauceData& s = store().Create<SauceData>(name);
    s.SetMaterial(&m);
    return s;
  }
};

// Three scoops rest at 2.0, 2.5 and 3.0 with the touched record, carried, with their mesh
// collider on, contact box off and animator off; each starts where it was touched.
TEST_F(PlayerStackTest, CollectedScoopsFlyToTheirStackPlaces) {
  const IcecreamData& red = Record("Red", IcecreamData::COLOR::Red);
  Icecream& touched = TrackPiece(red, Vec3(0.8f, 0.7f, 3));
  // Turned so that the identity rotation expected below shows that the carried piece doesn't take
  // over the touched one's rotation.
  touched.transform().SetEulerAngles(Vec3(0, 40, 0));
  player().CreateIceCream(touched);
  ASSERT_EQ(stackParent().childCount(), 1u);
  // No frame has run since the collection, so this still reads the starting point of the flight.
  EXPECT_LT(glm::distance(Piece(0).transform().position(), Vec3(0.8f, 0.7f, 3)), 1e-4f) << "starts where touched";
  EXPECT_EQ(Piece(0).transform().localRotation(), math::Identity());
  EXPECT_EQ(Piece(0).transform().localScale(), Vec3(1, 1, 1));
  player().CreateIceCream(TrackPiece(red, Vec3(-0.5f, 0.5f, 3)));
  player().CreateIceCream(TrackPiece(red, Vec3(0, 0.5f, 4)));
  Seconds(0.6f);

  ASSERT_EQ(stackParent().childCount(), 3u);
  EXPECT_EQ(player().icecreams().size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(player().icecreams()[k].Get(), &Piece(k));
    // The k-th place is 2.0 + 0.5 × k, so k = 2 gives 3.0. The comparison is exact: a flight that
    // ends merely close to its place fails.
    EXPECT_EQ(Piece(k).transform().localPosition(), Vec3(0, 2.0f + 0.5f * k, 0));
    EXPECT_EQ(Piece(k).transform().localScale(), Vec3(1, 1, 1)) << "the landing shake ends where it began";
    EXPECT_TRUE(PieceData(k).IsInFunnel);
    EXPECT_EQ(PieceData(k).IcecreamData(), &red);
    EXPECT_TRUE(Piece(k).GetComponent<MeshCollider>()->enabled());
    EXPECT_FALSE(Piece(k).GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(Piece(k).GetComponent<Animator>()->enabled());
    EXPECT_FALSE(PieceData(k).idleSequence().IsActive()) << "no idle animation";
  }
}

TEST_F(PlayerStackTest, FlyInTakesOneTenthThenTheScaleShakes) {
  player().CreateIceCream(TrackPiece(Vanilla(), Vec3(0, 0.5f, 5)));
  Frames(3);
  EXPECT_NE(Piece(0).transform().localPosition(), Vec3(0, 2, 0)) << "still flying";
  Seconds(0.12f);
  EXPECT_EQ(Piece(0).transform().localPosition(), Vec3(0, 2, 0));
  Frames(2);
  EXPECT_NE(Piece(0).transform().localScale(), Vec3(1, 1, 1)) << "shaking";
  // The shake must be over by now and must restore the scale exactly, or each landing would leave
  // a piece slightly deformed.
  Seconds(0.35f);
  EXPECT_EQ(Piece(0).transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(PlayerStackTest, OnlyWhitePlainScoopsCountAsWhite) {
  using C = IcecreamData::COLOR;
  using T = IcecreamData::ICECREAMTYPE;
  struct Case {
    const char* name;
    C color;
    T type;
    bool fruit;
    int added;
  } cases[] = {
      {"WhiteRegular", C::White, T::IcecreamRegular, false, 1},
      {"WhiteStrawberryScoop", C::White, T::IcecreamStrawberry, false, 0},
      {"GeneralRegular", C::General, T::IcecreamRegular, false, 0},
      {"WhiteRegularAsFruit", C::White, T::IcecreamRegular, true, 0},  // a fruit never counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fruit flag stays false even for the last case, so its record is the same white plain
    // scoop as in the first. Only the call to CreateFruit differs, which shows that the route
    // decides and not the record.
    const IcecreamData& r = Record(c.name, c.color, c.type, false);
    // The count carries over from case to case, so each one is judged by its difference: after the
    // first case it already stands at 1.
    const int before = player().m_whiteIcecreamCount;
    if (c.fruit)
      player().CreateFruit(TrackPiece(r, Vec3(0, 0.5f, 3)));
    else
      player().CreateIceCream(TrackPiece(r, Vec3(0, 0.5f, 3)));
    EXPECT_EQ(player().m_whiteIcecreamCount - before, c.added);
  }
}

TEST_F(PlayerStackTest, FruitIsMadeFromTheSliceTemplate) {
  const IcecreamData& berry = Record("Berry", IcecreamData::COLOR::Red, IcecreamData::ICECREAMTYPE::None, true);
  // This template has no renderer, animator, colliders or body, so creating a fruit has to cope
  // without them. Its name also differs from the "Piece" of the default templates, which lets the
  // test tell which one was used.
  const Template& slice =
      AddTemplate("Test/BerrySlice", R"({ "name": "BerrySlice", "components": [ { "type": "Icecream" } ],
      "children": [ { "name": "SauceLayer" } ] })");
  // The cast is legal because the store created the record as a non-const object; Record merely
  // returns it as const.
  const_cast<IcecreamData&>(berry).SetSlicePrefab(&slice);
  player().CreateFruit(TrackPiece(berry, Vec3(0, 0.5f, 3)));
  Seconds(0.5f);
  EXPECT_EQ(Piece(0).name(), "BerrySlice");
  EXPECT_EQ(PieceData(0).IcecreamData(), &berry);
  EXPECT_EQ(Piece(0).transform().localPosition(), Vec3(0, 2, 0));
}

// A gate pours on every piece, a drop on the top one; the layers take the sauce's material
// and grow by 0.02 a frame from the end of the pouring frame until their x scale reaches 1.
TEST_F(PlayerStackTest, SauceOnAllOrOnTopWithGrowingLayers) {
  CollectScoops(3, Vanilla());
  const SauceData& choco = Sauce("Choco", Color{0.4f, 0.2f, 0.1f, 1});
  const SauceData& berry = Sauce("Berry", Color{1, 0, 0, 1});

  player().AddSauce(&choco, true);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(PieceData(k).SauceData(), &choco);
    EXPECT_EQ(Layer(k).GetComponent<MeshRenderer>()->material(), choco.material());
  }
  Frames(1);  // poured between frames: the first growth comes at the end of the next one
  EXPECT_NEAR(Layer(0).transform().localScale().x, 0.52f, 1e-5f);
  // 24 growth steps in all: 0.5 + 24 × 0.02 = 0.98, one step short of full.
  Frames(23);
  EXPECT_NEAR(Layer(0).transform().localScale().x, 0.98f, 1e-4f);
  Frames(5);
  for (size_t k = 0; k < 3; ++k) {
    const Vec3 s = Layer(k).transform().localScale();
    // Step 25 brings the scale to about 1.0. Float rounding may leave it just below and cause one
    // more step, hence the upper bound of 1.021. Growth that never stopped would be at 1.08 after
    // these 29 frames.
    EXPECT_GE(s.x, 1.0f);
    EXPECT_LT(s.x, 1.0f + 0.021f) << "stops as soon as it reaches 1";
    EXPECT_FLOAT_EQ(s.y, s.x);
  }
  const Vec3 grown = Layer(0).transform().localScale();

  player().AddSauce(&berry, false);
  EXPECT_EQ(PieceData(2).SauceData(), &berry) << "a second sauce replaces the first";
  EXPECT_EQ(PieceData(1).SauceData(), &choco);
  EXPECT_EQ(Layer(2).GetComponent<MeshRenderer>()->material(), berry.material());
  Frames(5);
  EXPECT_EQ(Layer(0).transform().localScale(), grown) << "a full layer does not grow";
}

TEST_F(PlayerStackTest, TwoPoursOnOnePieceGrowSideBySide) {
  CollectScoops(1, Vanilla());
  const SauceData& choco = Sauce("Choco", Color{0.4f, 0.2f, 0.1f, 1});
  player().AddSauce(&choco, false);
  player().AddSauce(&choco, true);
  Frames(1);
  // Each pour runs its own growth, so one frame adds 0.02 twice: 0.5 + 0.04 = 0.54. If the second
  // pour replaced the first, this would be 0.52.
  EXPECT_NEAR(Layer(0).transform().localScale().x, 0.54f, 1e-5f);
}

TEST_F(PlayerStackTest, PowderAndItemAreRecorded) {
  CollectScoops(2, Vanilla());
  PowderData& sprinkles = store().Create<PowderData>("Sprinkles");
  GameObject& grainObj = world.CreateObject("Grain");
  Powder& grain = grainObj.AddComponent<Powder>();
  grain.SetData(&sprinkles);
  // The piece is passed in, unlike with AddItem, which picks the top one itself. The bottom piece
  // is used here to show that the argument is respected.
  player().AddPowder(grain, PieceData(0));
  EXPECT_EQ(PieceData(0).PowderData(), &sprinkles);
  EXPECT_EQ(PieceData(1).PowderData(), nullptr);

  ItemData& candy = store().Create<ItemData>("Candy");
  player().AddItem(&candy);
  EXPECT_EQ(PieceData(1).ItemData(), &candy) << "on the top piece";
  EXPECT_EQ(PieceData(0).ItemData(), nullptr);
}

TEST_F(PlayerStackTest, TopPieceTriggerSwitch) {
  CollectScoops(2, Vanilla());
  // The argument is the new trigger state of the top piece's mesh collider: false makes it solid,
  // true makes it a trigger again.
  player().DeActiveLastIcecreamTrigger(false);
  EXPECT_FALSE(Piece(1).GetComponent<MeshCollider>()->isTrigger());
  EXPECT_TRUE(Piece(0).GetComponent<MeshCollider>()->isTrigger());
  player().DeActiveLastIcecreamTrigger(true);
  EXPECT_TRUE(Piece(1).GetComponent<MeshCollider>()->isTrigger());
}

TEST_F(PlayerStackTest, TopPieceOperationsOnAnEmptyStackDoNothing) {
  const SauceData& choco = Sauce("Choco", Color{0.4f, 0.2f, 0.1f, 1});
  ItemData& candy = store().Create<ItemData>("Candy");
  player().AddSauce(&choco, false);
  player().AddSauce(&choco, true);
  player().AddItem(&candy);
  player().DeActiveLastIcecreamTrigger(false);
  // Gives anything the calls may have started a few frames to run, so that a delayed effect on the
  // empty stack would show as well.
  Frames(3);
  EXPECT_EQ(stackParent().childCount(), 0u);
}

// Every carried piece's own material is tinted towards the chosen one; the shared material
// stays as it is. An index with no material is logged and changes nothing.
TEST_F(PlayerStackTest, RecolouringTintsEveryPieceOverTheDelay) {
  Material& base = store().Create<Material>("Base");
  base.color = Color{1, 1, 1, 1};
  CollectScoops(2, Vanilla());
  // Both pieces share one material, so tinting it directly would change `base` too; the last
  // colour check guards against that.
  for (size_t k = 0; k < 2; ++k) Piece(k).GetComponent<MeshRenderer>()->SetMaterial(&base);
  Material& blue = store().Create<Material>("Blue");
  blue.color = Color{0, 0, 1, 1};
  std::vector<const Material*> materials{&base, &blue};

  player().ChangeIcecreamColor(materials, 1, 2.5f);
  Seconds(1);
  // One second into a 2.5 s change from white to blue, red must lie strictly between 1 and 0; a
  // colour set at once would already read 0.
  const Color mid = Piece(0).GetComponent<MeshRenderer>()->materialInstance().color;
  EXPECT_GT(mid.r, 0.0f);
  EXPECT_LT(mid.r, 1.0f);
  // Brings the total to 2.6 s, just past the delay, after which the colour must equal the target
  // exactly.
  Seconds(1.6f);
  for (size_t k = 0; k < 2; ++k) EXPECT_EQ(Piece(k).GetComponent<MeshRenderer>()->materialInstance().color, blue.color);
  EXPECT_EQ(base.color, (Color{1, 1, 1, 1}));

  // The list holds two materials, so 5 is past its end.
  player().ChangeIcecreamColor(materials, 5, 1);
  EXPECT_TRUE(Log::Contains("no material 5"));
}

}  // namespace
}  // namespace sundae::test
