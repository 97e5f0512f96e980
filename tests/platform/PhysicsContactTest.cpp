// Contacts: trigger enter and exit, collision enter, which pairs are tested, layers, and what
// happens when colliders are switched off, change kind or their objects are destroyed.
#include <cmath>
#include <map>

#include "PhysicsFixture.h"
#include "platform/Log.h"
#include "platform/physics/MeshCollider.h"

namespace sundae::test {
namespace {

class PhysicsContactTest : public PhysicsTest {
 protected:
  // A kinematic runner (a box on a body moved by game code) and a trigger zone ahead of it.
  GameObject* runner = nullptr;
  void MakeRunner(const Vec3& at = Vec3(0, 0.5f, 0)) {
    runner = &Object("runner", at);
    AddBox(*runner, Vec3(0.5f));
    AddBody(*runner, true);
    Listen(*runner);
  }
  GameObject& Zone(const std::string& name, const Vec3& at, const Vec3& size = Vec3(2, 2, 1), int layer = 0) {
    GameObject& z = Object(name, at, layer);
    AddBox(z, size, true);
    Listen(z);
    return z;
  }
  void Run(float distance, float speed = 5) {
    const int frames = static_cast<int>(std::lround(distance / (speed * kStep)));
    for (int i = 0; i < frames; ++i) {
      runner->transform().Translate(Vec3(0, 0, speed * kStep));
      Frames(1);
    }
  }
};

TEST_F(PhysicsContactTest, KinematicRunnerEntersAndLeavesATriggerOnceEach) {
  MakeRunner();
  Zone("zone", Vec3(0, 0.5f, 3));
  Frames(1);
  EXPECT_TRUE(contacts.empty());
  Run(6);
  EXPECT_EQ(contacts, (std::vector<std::string>{"runner enter zone", "zone enter runner", "runner exit zone",
                                                "zone exit runner"}));
}

TEST_F(PhysicsContactTest, LeavingOneZoneForTheNextReportsTheExitFirst) {
  MakeRunner(Vec3(0, 0.5f, 0.5f));
  Zone("pitA", Vec3(0, 0.5f, 0), Vec3(2, 2, 1.6f));
  Zone("pitB", Vec3(0, 0.5f, 1.6f), Vec3(2, 2, 0.6f));
  Frames(1);
  contacts.clear();
  runner->transform().SetPosition(Vec3(0, 0.5f, 1.7f));  // out of A and into B in one step
  Frames(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"runner exit pitA", "pitA exit runner", "runner enter pitB",
                                                "pitB enter runner"}));
}

TEST_F(PhysicsContactTest, EveryComponentOfEachSideHearsTheContact) {
  MakeRunner();
  Listen(*runner, "#2");
  GameObject& zone = Zone("zone", Vec3(0, 0.5f, 0));
  Listen(zone, "#2");
  Frames(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"runner enter zone", "runner#2 enter zone", "zone enter runner",
                                                "zone#2 enter runner"}));
}

TEST_F(PhysicsContactTest, PairsWithoutABodyAreNeverTested) {
  GameObject& a = Zone("a", Vec3(0));
  AddBox(a, Vec3(1));  // a solid one too
  Zone("b", Vec3(0.2f, 0, 0));
  GameObject& c = Object("c", Vec3(0, 0.1f, 0));
  AddBox(c, Vec3(1));
  Listen(c);
  Frames(5);
  EXPECT_TRUE(contacts.empty());
  EXPECT_EQ(physics().touchingPairCount(), 0u);
}

TEST_F(PhysicsContactTest, DynamicBodyFallsThroughATriggerAndLandsWithOneCollisionEnter) {
  Listen(Floor());
  Zone("zone", Vec3(0, 2, 0), Vec3(2, 0.5f, 2));
  GameObject& grain = Object("grain", Vec3(0, 4, 0));
  grain.AddComponent<SphereCollider>().SetRadius(0.1f);
  AddBody(grain);
  ContactLog& log = Listen(grain);
  Seconds(3);
  // Each pair is told to the side whose collider joined first, then to the other.
  EXPECT_EQ(contacts, (std::vector<std::string>{"zone enter grain", "grain enter zone", "zone exit grain",
                                                "grain exit zone", "floor hit grain", "grain hit floor"}));
  // What the grain heard of its landing: the floor, pushing up, hit at about √(2·g·3.9).
  EXPECT_EQ(log.lastCollision.gameObject.Get()->name(), "floor");
  EXPECT_FALSE(log.lastCollision.rigidbody);
  EXPECT_NEAR(log.lastCollision.normal.y, 1, 1e-3f);
  EXPECT_NEAR(log.lastCollision.relativeVelocity.y, -std::sqrt(2 * 9.81f * 3.9f), 0.25f);
  EXPECT_NEAR(log.lastCollision.point.y, 0, 0.05f);
}

TEST_F(PhysicsContactTest, SolidPairsWithoutADynamicBodyReportNothing) {
  MakeRunner();
  GameObject& wall = Object("wall", Vec3(0, 0.5f, 0.3f));
  AddBox(wall, Vec3(2, 2, 0.2f));
  Listen(wall);
  GameObject& other = Object("other", Vec3(0, 0.5f, -0.2f));
  AddBox(other, Vec3(0.4f));
  AddBody(other, true);
  Listen(other);
  Frames(3);
  EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsContactTest, LayersThatDoNotCollideAreNotTested) {
  physics().SetLayerCollision(6, 8, false);
  EXPECT_FALSE(physics().LayersCollide(8, 6));
  EXPECT_TRUE(physics().LayersCollide(6, 6));
  Floor(8);
  GameObject& piece = Object("piece", Vec3(0, 1, 0), 6);
  AddBox(piece, Vec3(0.5f));
  AddBody(piece);
  Listen(piece);
  Zone("zone", Vec3(0, 0.5f, 0), Vec3(2), 8);
  Seconds(1);
  EXPECT_TRUE(contacts.empty());
  EXPECT_LT(piece.transform().position().y, -1);  // fell through the floor

  physics().SetLayerCollision(6, 8, true);  // the same scene collides again
  piece.transform().SetPosition(Vec3(0, 1, 0));
  Seconds(1);
  EXPECT_EQ(Count("piece enter zone"), 1);
  EXPECT_EQ(Count("piece hit floor"), 1);
  EXPECT_NEAR(piece.transform().position().y, 0.25f, 0.02f);

  piece.SetLayer(8);  // an object moved to another layer at run time keeps the rules too
  physics().SetLayerCollision(8, 8, false);
  Seconds(1);
  EXPECT_LT(piece.transform().position().y, -1);
  EXPECT_EQ(Count("piece exit zone"), 1);

  Log::Clear();
  physics().SetLayerCollision(40, 1, false);  // no such layer: refused, and said so
  EXPECT_TRUE(Log::Contains("layers are 0 to 31"));
  EXPECT_TRUE(physics().LayersCollide(40, 1));
}

// Switching a collider or its object off ends its contacts without an exit; switching it on
// again inside the zone starts them afresh.
TEST_F(PhysicsContactTest, SwitchingOffEndsContactsSilentlyAndOnStartsThemAgain) {
  MakeRunner();
  GameObject& zone = Zone("zone", Vec3(0, 0.5f, 0));
  Frames(1);
  ASSERT_EQ(Count("runner enter zone"), 1);

  auto& box = *zone.GetComponent<BoxCollider>();
  box.SetEnabled(false);
  Frames(2);
  box.SetEnabled(true);
  Frames(2);
  zone.SetActive(false);
  Frames(2);
  zone.SetActive(true);
  Frames(2);
  runner->GetComponent<BoxCollider>()->SetEnabled(false);
  box.SetEnabled(false);  // both off and on in the same frame: still a new contact
  box.SetEnabled(true);
  runner->GetComponent<BoxCollider>()->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Count("runner enter zone"), 4);
  EXPECT_EQ(Count("zone enter runner"), 4);
  EXPECT_EQ(Count("runner exit zone"), 0);
  EXPECT_EQ(Count("zone exit runner"), 0);
}

TEST_F(PhysicsContactTest, AHandlerThatSwitchesTheOtherColliderOffStopsItsSideHearing) {
  // The runner's first handler switches the pourer's box off, as the runner does with a sauce
  // pourer: neither the runner's second listener nor the pourer hears of the contact.
  MakeRunner();
  Listen(*runner, "#2");
  Zone("pourer", Vec3(0, 0.5f, 0));
  runner->GetComponent<ContactLog>()->onEnter = [](Collider& other) {
    other.gameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Frames(3);
  EXPECT_EQ(contacts, (std::vector<std::string>{"runner enter pourer"}));
  EXPECT_EQ(physics().touchingPairCount(), 0u);
}

TEST_F(PhysicsContactTest, DestroyedObjectsLeaveTheirContactsWithoutCalls) {
  MakeRunner();
  GameObject& piece = Zone("piece", Vec3(0, 0.5f, 0));
  GameObject& other = Zone("other", Vec3(0, 0.5f, 0));
  // The first handler destroys the other zone: from then on it is absent.
  runner->GetComponent<ContactLog>()->onEnter = [&](Collider& c) {
    if (c.gameObject() == &piece) world.Destroy(&other);
  };
  Listen(*runner, "#2");  // hears of the piece, but not of the destroyed zone
  Frames(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"runner enter piece", "runner#2 enter piece", "piece enter runner"}));
  world.Destroy(&piece, 0.1f);  // as a collected piece
  Seconds(0.5f);
  EXPECT_EQ(contacts.size(), 3u);  // no exits
  EXPECT_EQ(physics().touchingPairCount(), 0u);
  EXPECT_EQ(physics().colliderCount(), 1u);  // only the runner's box is left
  Zone("next", Vec3(0, 0.5f, 0));
  Frames(1);
  EXPECT_EQ(Count("runner enter next"), 1);
}

// The top piece turns solid in a sauce zone and back: its trigger contacts end and start
// again in the new kind.
TEST_F(PhysicsContactTest, ChangingTriggerToSolidSwitchesTheKindOfContact) {
  Floor();
  GameObject& grain = Object("grain", Vec3(0, 0.5f, 0));
  grain.AddComponent<SphereCollider>().SetRadius(0.2f);
  AddBody(grain);
  Listen(grain);
  GameObject& piece = Object("piece", Vec3(0, 1.0f, 0), 6);
  auto& mesh = piece.AddComponent<MeshCollider>();
  mesh.SetSize(Vec3(1, 0.4f, 1));
  mesh.SetTrigger(true);
  Seconds(2);  // the grain rests on the floor, under the piece
  contacts.clear();
  piece.transform().SetPosition(Vec3(0, 0.5f, 0));  // lowered over the grain
  Frames(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"grain enter piece"}));
  mesh.SetTrigger(false);
  Frames(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"grain enter piece", "grain exit piece", "grain hit piece"}));
}

TEST_F(PhysicsContactTest, ColliderBelowABodyRidesOnItAndNeverTouchesIt) {
  MakeRunner();
  GameObject& stack = world.CreateObject("stack", &runner->transform());
  stack.transform().SetLocalPosition(Vec3(0, 2, 0));
  GameObject& top = world.CreateObject("top", &stack.transform());
  AddBox(top, Vec3(0.5f), true);
  top.transform().SetLocalPosition(Vec3(0, -1.8f, 0));  // overlapping the runner's own box
  Listen(top);
  Zone("zone", Vec3(0, 2.5f, 4), Vec3(2, 0.5f, 1));  // high up: only the top piece reaches it
  Frames(2);
  EXPECT_TRUE(contacts.empty());
  top.transform().SetLocalPosition(Vec3(0, 0, 0));
  Run(6);
  EXPECT_EQ(Count("top enter zone"), 1);
  EXPECT_EQ(Count("top exit zone"), 1);
  EXPECT_EQ(Count("runner enter zone"), 0);
}

// Remembers which collider of the other side touched it last.
class HeardCollider : public Component {
 public:
  Collider* heard = nullptr;

 protected:
  void OnCollisionEnter(Collision& c) override { heard = c.collider.Get(); }
};

TEST_F(PhysicsContactTest, ColliderOfABodyWithTwoBoxesIsTheOneThatTouched) {
  auto& floorHeard = Floor().AddComponent<HeardCollider>();
  GameObject& body = Object("body", Vec3(0, 2, 0));
  AddBox(body, Vec3(0.5f));
  auto& foot = AddBox(body, Vec3(0.2f));
  foot.SetCenter(Vec3(0, -1, 0));
  AddBody(body).SetFreezeRotation(true);
  auto& bodyHeard = body.AddComponent<HeardCollider>();
  Listen(body);
  Seconds(2);
  EXPECT_EQ(Count("body hit floor"), 1);
  EXPECT_NEAR(body.transform().position().y, 1.1f, 0.02f);  // standing on its foot
  EXPECT_EQ(floorHeard.heard, &foot);
  EXPECT_EQ(bodyHeard.heard, body.world().FindObjectByName("floor")->GetComponent<BoxCollider>().Get());
}

// A body that comes to rest in a zone (a dynamic one falls asleep, a kinematic one stands
// still) stays in contact without the pair being looked at, and leaves it when moved out.
TEST_F(PhysicsContactTest, ARestingPairLastsUntilASideMovesAgain) {
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    GameObject& floor = Floor();
    GameObject& zone = Zone("zone", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));
    GameObject& box = Object("box", Vec3(0, kinematic ? 0.25f : 1.0f, 0));
    AddBox(box, Vec3(0.5f));
    Rigidbody& body = AddBody(box, kinematic);
    Listen(box);
    Seconds(3);
    if (!kinematic) {
      EXPECT_TRUE(body.IsSleeping());
    }
    Seconds(2);
    EXPECT_EQ(Count("box enter zone"), 1);
    EXPECT_EQ(Count("zone enter box"), 1);
    EXPECT_EQ(Count("box exit zone"), 0);
    box.transform().SetPosition(Vec3(5, 0.25f, 0));
    Frames(2);
    EXPECT_EQ(Count("box exit zone"), 1);
    EXPECT_EQ(Count("zone exit box"), 1);
    for (GameObject* o : {&floor, &zone, &box}) world.Destroy(o);
    Frames(1);
    contacts.clear();
  }
}

TEST_F(PhysicsContactTest, ScalingAZoneUpReachesWhatItNowCoversAndDownLetsGo) {
  MakeRunner(Vec3(0, 0.5f, 2));
  GameObject& zone = Zone("zone", Vec3(0, 0.5f, 0), Vec3(1));
  Frames(2);
  EXPECT_TRUE(contacts.empty());
  zone.transform().SetLocalScale(Vec3(4));
  Frames(1);
  EXPECT_EQ(Count("runner enter zone"), 1);
  zone.transform().SetLocalScale(Vec3(3.5f));  // still covers the runner: no new contact
  Frames(1);
  zone.transform().SetLocalScale(Vec3(1));
  Frames(1);
  EXPECT_EQ(Count("runner enter zone"), 1);
  EXPECT_EQ(Count("runner exit zone"), 1);
}

// A piece that breathes (a kinematic body whose trigger sphere is scaled up and down a little
// each frame) enters what it grows into, once, at the size that reaches it, and leaves once
// it has shrunk away from it: a solid wall, another piece's trigger, a sleeping body and the
// floor.
TEST_F(PhysicsContactTest, ABreathingTriggerEntersWhatItGrowsIntoAndLeavesWhatItShrinksFrom) {
  Floor();
  GameObject& piece = Object("piece", Vec3(0, 1.1f, 0));  // the floor's top 1.1 below
  piece.AddComponent<SphereCollider>().SetRadius(0.5f);
  piece.GetComponent<SphereCollider>()->SetTrigger(true);
  AddBody(piece, true);
  Listen(piece);
  GameObject& wall = Object("wall", Vec3(1.3f, 2.5f, 0));  // its face at x = 0.8
  AddBox(wall, Vec3(1, 4, 4));
  GameObject& twin = Object("twin", Vec3(0, 1.1f, -1.5f));  // its sphere reaches z = -1.0
  twin.AddComponent<SphereCollider>().SetRadius(0.5f);
  twin.GetComponent<SphereCollider>()->SetTrigger(true);
  AddBody(twin, true);
  GameObject& crate = Object("crate", Vec3(-1.15f, 0.25f, 0));  // resting; its face at x = -0.9
  AddBox(crate, Vec3(0.5f));
  AddBody(crate);
  Seconds(1.5f);
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(contacts.empty());

  // The scale at which each line was first written, growing from 1 to 2.4 and back.
  std::map<std::string, float> at;
  auto breathe = [&](float from, float to, float step) {
    for (float s = from; step > 0 ? s <= to + 1e-4f : s >= to - 1e-4f; s += step) {
      piece.transform().SetLocalScale(Vec3(s));
      Frames(1);
      for (const std::string& line : contacts) at.emplace(line, s);
    }
  };
  breathe(1.0f, 2.4f, 0.02f);
  // The sphere reaches the crate's top corner at (-0.9, 0.5).
  const float toCrate = glm::length(Vec3(0.9f, 0.6f, 0)) / 0.5f;
  breathe(2.4f, 1.0f, -0.02f);
  // Where the sphere's surface meets each one: an enter comes within a step or two of that
  // size, an exit at or a little below it (a contact lasts within Bullet's slack of touching).
  const struct {
    const char* other;
    float meets;
  } neighbours[] = {{"wall", 0.8f / 0.5f}, {"twin", 1.0f / 0.5f}, {"crate", toCrate}, {"floor", 1.1f / 0.5f}};
  for (const auto& n : neighbours) {
    SCOPED_TRACE(n.other);
    const std::string enter = std::string("piece enter ") + n.other, exit = std::string("piece exit ") + n.other;
    EXPECT_EQ(Count(enter), 1);
    EXPECT_EQ(Count(exit), 1);
    ASSERT_TRUE(at.count(enter) && at.count(exit));
    EXPECT_GE(at[enter], n.meets - 0.005f);
    EXPECT_LE(at[enter], n.meets + 0.05f);
    EXPECT_LE(at[exit], n.meets + 0.005f);
    EXPECT_GE(at[exit], n.meets - 0.1f);
  }
  EXPECT_EQ(contacts.size(), 8u);
}

}  // namespace
}  // namespace sundae::test
