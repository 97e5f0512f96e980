// What the runner raises when a contact begins or ends: the test order, the pit state, the
// carried pieces it ignores, the touched piece's removal and the sauce pourer pick-up.
#include "RunnerFixture.h"
#include "level/Gate.h"
#include "level/Pit.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/SauceGenerator.h"

namespace sundae::test {
namespace {

class PlayerContactTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    MakeRunner();
    events.Listen(player());
  }
  EventLog events;
};

// One object that passes every test but the finish and pourer layers: the events come in the
// stated order, stations found on a descendant too.
TEST_F(PlayerContactTest, ContactBeginRaisesInTestOrder) {
  Icecream& piece = TrackPiece(Vanilla(), Vec3(0, 0.5f, 5));
  GameObject& obj = *piece.gameObject();
  obj.SetLayer(Player::kObstacleLayer);
  obj.AddComponent<Pit>();
  obj.AddComponent<Gate>();
  GameObject& inner = world.CreateObject("Stations", &obj.transform());
  inner.AddComponent<ProgMechine>();
  inner.AddComponent<SauceGenerator>();
  inner.AddComponent<PowderGenerator>();

  Touch(obj);
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"GetIcecream", "EnterPit", "EnterGate", "EnterPowerZone",
                                                     "EnterSauceZone", "EnterProgMechine", "ObsHit"}));
  EXPECT_TRUE(player().onEnterPit());

  GameObject& finish = Thing("Finish", Player::kFinishLayer);
  Touch(finish);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"EnterFinishLine"});
}

TEST_F(PlayerContactTest, ContactEndRaisesInTestOrder) {
  GameObject& obj = Thing("Zone");
  obj.AddComponent<Pit>();
  GameObject& inner = world.CreateObject("Stations", &obj.transform());
  inner.AddComponent<PowderGenerator>();
  inner.AddComponent<SauceGenerator>();
  Touch(obj);
  events.Take();

  Leave(obj);
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"ExitPit", "ExitSauceZone", "ExitPowerZone"}));
  EXPECT_FALSE(player().onEnterPit());
}

// The events carry the component found on the touched object.
TEST_F(PlayerContactTest, EventsCarryTheTouchedComponents) {
  GameObject& zone = Thing("PowderZone");
  GameObject& nozzle = world.CreateObject("Nozzle", &zone.transform());
  PowderGenerator& generator = nozzle.AddComponent<PowderGenerator>();
  std::vector<PowderGenerator*> seen;
  player().OnEnterPowerZone.Add(&seen, [&](PowderGenerator& g) { seen.push_back(&g); });
  player().OnExitPowerZone.Add(&seen, [&](PowderGenerator& g) { seen.push_back(&g); });
  Touch(zone);
  Leave(zone);
  EXPECT_EQ(seen, (std::vector<PowderGenerator*>{&generator, &generator}));

  Icecream& piece = TrackPiece(Vanilla(), Vec3(0, 0.5f, 5));
  Icecream* got = nullptr;
  player().OnGetIcecream.Add(&got, [&](Icecream& i) { got = &i; });
  Touch(*piece.gameObject());
  EXPECT_EQ(got, &piece);
}

// In a pit from the first pit contact until a pit contact ends; a second pit meanwhile raises
// nothing, and a pit left while not in a pit raises nothing.
TEST_F(PlayerContactTest, PitStateRaisesOncePerVisit) {
  GameObject& a = Thing("PitA");
  a.AddComponent<Pit>();
  GameObject& b = Thing("PitB");
  b.AddComponent<Pit>();

  Touch(a);
  Touch(b);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"EnterPit"});
  Leave(b);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"ExitPit"});
  Leave(a);
  EXPECT_TRUE(events.Take().empty());
}

// A track piece is removed 0.1 s after its contact, listened to or not; a carried piece
// raises nothing and stays.
TEST_F(PlayerContactTest, TrackPieceIsRemovedCarriedPieceIsIgnored) {
  player().OnGetIcecream.Clear();
  Icecream& track = TrackPiece(Vanilla(), Vec3(0, 0.5f, 5));
  Ref<GameObject> trackObj = track.gameObject()->Self();
  Touch(*trackObj);
  Frames(3);
  EXPECT_TRUE(trackObj) << "still there before 0.1 s";
  Seconds(0.1f);
  EXPECT_FALSE(trackObj);

  events.Listen(player());
  Icecream& carried = TrackPiece(Vanilla(), Vec3(0, 0.5f, 5));
  carried.IsInFunnel = true;
  Ref<GameObject> carriedObj = carried.gameObject()->Self();
  Touch(*carriedObj);
  Seconds(0.5f);
  EXPECT_TRUE(events.Take().empty());
  EXPECT_TRUE(carriedObj);
}

// A pourer rides centred over the runner, with its contact box off, pours "Sauce" over a
// stack of 6 and "Sauce2" over 7, and is gone 3 s later.
TEST_F(PlayerContactTest, PourerPickUpByStackHeight) {
  player().transform().SetPosition(Vec3(0.5f, 0.5f, 4));
  for (int carried : {6, 7}) {
    SCOPED_TRACE(carried);
    while (static_cast<int>(stackParent().childCount()) < carried) world.CreateObject("Piece", &stackParent());
    GameObject& pourer = Thing("Pourer", Player::kPourerLayer, Vec3(0.8f, 3, 5));
    Animator& anim = pourer.AddComponent<Animator>();
    Ref<GameObject> handle = pourer.Self();

    Touch(pourer);
    EXPECT_FALSE(pourer.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(anim.GetBool("Sauce"), carried < 7);
    EXPECT_EQ(anim.GetBool("Sauce2"), carried >= 7);
    EXPECT_EQ(pourer.transform().parent(), &player().transform());
    EXPECT_EQ(pourer.transform().localPosition(), Vec3(0, 2.5f, 1)) << "local x centred, y and z kept";

    Seconds(2.9f);
    EXPECT_TRUE(handle);
    Seconds(0.2f);
    EXPECT_FALSE(handle);
  }
}

}  // namespace
}  // namespace sundae::test
