// Light bodies (the spheres the physics world moves by itself): they move as full bodies do,
// rest on solids, have the contacts of any body, never touch each other, and notice colliders
// that come, move or go around them.
#include "PhysicsFixture.h"
#include "VecExpect.h"
#include "platform/physics/MeshCollider.h"

namespace sundae::test {
namespace {

constexpr float kRadius = 0.03f;

class PhysicsLightBodyTest : public PhysicsTest {
 protected:
  Rigidbody& Sphere(const std::string& name, const Vec3& at, bool light, int layer = 0) {
    GameObject& o = Object(name, at, layer);
    o.AddComponent<SphereCollider>().SetRadius(kRadius);
    Rigidbody& rb = AddBody(o);
    rb.SetMass(0.01f);
    rb.SetDrag(0.2f);
    rb.SetLight(light);
    return rb;
  }
  static float Y(const Rigidbody& rb) { return rb.transform().position().y; }
};

// The same motions on a light and a full body, side by side: falling, thrown, pushed by a
// force; both come to rest on the floor, a radius above it, and fall asleep.
TEST_F(PhysicsLightBodyTest, MovesAndRestsAsAFullBodyDoes) {
  struct Case {
    const char* name;
    Vec3 velocity;
    Vec3 force;
  };
  const Case cases[] = {
      {"falls", Vec3(0), Vec3(0)}, {"thrown", Vec3(1, 2, 0), Vec3(0)}, {"pushed", Vec3(0), Vec3(0, 0, 0.05f)}};
  Floor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& full = Sphere("full", Vec3(-5, 2, 0), false);
    Rigidbody& light = Sphere("light", Vec3(5, 2, 0), true);
    for (Rigidbody* rb : {&full, &light}) rb->SetVelocity(c.velocity);
    for (int i = 0; i < 20; ++i) {
      for (Rigidbody* rb : {&full, &light}) rb->AddForce(c.force);
      Frames(1);
    }
    ExpectNear(light.transform().position() - Vec3(10, 0, 0), full.transform().position(), 1e-3f);
    ExpectNear(light.velocity(), full.velocity(), 1e-3f);
    Seconds(3);
    EXPECT_NEAR(Y(light), kRadius, 2e-3f);
    EXPECT_NEAR(Y(full), kRadius, 2e-3f);
    EXPECT_TRUE(light.IsSleeping());
    world.Destroy(full.gameObject());
    world.Destroy(light.gameObject());
    Frames(1);
  }
}

// A light body comes to rest on top of every kind of collider, and against the side of one.
TEST_F(PhysicsLightBodyTest, RestsOnEveryKindOfCollider) {
  struct Case {
    const char* mesh;
    float top;  // of the collider, above its centre
  };
  const std::vector<Vec3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                  {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                  {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
  const Case cases[] = {{"box", 0.5f}, {"sphere", 0.5f}, {"capsule", 0.5f}, {"cylinder", 0.5f}, {"hull", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    GameObject& shape = Object("shape", Vec3(0, 1, 0));
    MeshCollider& mesh = shape.AddComponent<MeshCollider>();
    if (std::string(c.mesh) == "hull")
      mesh.SetHullPoints(cube);
    else
      mesh.SetMesh(c.mesh);
    Rigidbody& grain = Sphere("grain", Vec3(0, 2, 0), true);
    Seconds(1.5f);
    EXPECT_NEAR(Y(grain), 1 + c.top + kRadius, 0.012f);  // a hull is rounded by up to a centimetre
    grain.transform().SetPosition(Vec3(-1, 1, 0));       // thrown at its middle from the side
    grain.SetUseGravity(false);
    grain.SetVelocity(Vec3(2, 0, 0));
    Seconds(1);
    EXPECT_NEAR(grain.transform().position().x, -0.5f - kRadius, 0.012f);
    world.Destroy(&shape);
    world.Destroy(grain.gameObject());
    Frames(1);
  }
}

// A light body falling through a trigger onto a solid: enter and exit once each, then one
// collision enter, heard on both sides; a light body in its way is passed through.
TEST_F(PhysicsLightBodyTest, TouchesTriggersAndSolidsButNoOtherLightBody) {
  GameObject& floor = Floor();
  Listen(floor);
  GameObject& zone = Object("zone", Vec3(0, 1, 0), 3);
  AddBox(zone, Vec3(1, 0.5f, 1), true);
  Listen(zone);
  Rigidbody& resting = Sphere("resting", Vec3(0, kRadius, 0), true, 4);
  Rigidbody& grain = Sphere("grain", Vec3(0, 2, 0), true, 5);
  Listen(*grain.gameObject());
  Seconds(2);
  EXPECT_EQ(contacts,
            (std::vector<std::string>{"floor hit resting", "zone enter grain", "grain enter zone", "zone exit grain",
                                      "grain exit zone", "floor hit grain", "grain hit floor"}));
  EXPECT_NEAR(Y(grain), kRadius, 2e-3f) << "beside the resting one, not on top of it";
  EXPECT_NEAR(Y(resting), kRadius, 2e-3f);
  EXPECT_EQ(physics().touchingPairCount(), 2u);
}

// A sphere switched off and on again (as a pooled grain is between its uses) is as a new one:
// it falls through the zone again with its contacts afresh, takes a radius changed while it
// was off, and leaves nothing behind when it is destroyed while off; light or full.
TEST_F(PhysicsLightBodyTest, ASphereSwitchedOffAndOnAgainIsAsNew) {
  GameObject& floor = Floor();
  Listen(floor);
  GameObject& zone = Object("zone", Vec3(0, 1, 0));
  AddBox(zone, Vec3(12, 0.5f, 1), true);
  for (bool light : {true, false}) {
    SCOPED_TRACE(light ? "light" : "full");
    Rigidbody& grain = Sphere("grain", Vec3(light ? -3 : 3, 2, 0), light);
    Listen(*grain.gameObject());
    for (int use = 0; use < 3; ++use) {
      contacts.clear();
      Seconds(2);
      EXPECT_EQ(contacts, (std::vector<std::string>{"grain enter zone", "grain exit zone", "floor hit grain",
                                                    "grain hit floor"}));
      const float radius = use == 1 ? 2 * kRadius : kRadius;
      EXPECT_NEAR(Y(grain), radius, 2e-3f);
      EXPECT_TRUE(grain.IsSleeping());
      GameObject& o = *grain.gameObject();
      o.SetActive(false);
      Frames(1);
      o.transform().SetPosition(Vec3(o.transform().position().x, 2, 0));
      o.GetComponent<SphereCollider>()->SetRadius(use == 0 ? 2 * kRadius : kRadius);
      grain.SetVelocity(Vec3(0));
      o.SetActive(true);
    }
    grain.gameObject()->SetActive(false);
    Frames(1);
    world.Destroy(grain.gameObject());
    Frames(1);
    EXPECT_EQ(physics().colliderCount(), 2u);  // the floor and the zone
    EXPECT_EQ(physics().bodyCount(), 0u);
  }
}

// Colliders that come, move or go around a resting light body: a zone carried over it is
// entered, and when its floor goes it falls on.
TEST_F(PhysicsLightBodyTest, NoticesCollidersThatComeMoveOrGo) {
  GameObject& shelf = Object("shelf", Vec3(0, 0.9f, 0));
  AddBox(shelf, Vec3(1, 0.2f, 1));
  Floor();
  Rigidbody& grain = Sphere("grain", Vec3(0, 1 + kRadius, 0), true);
  Listen(*grain.gameObject());
  Seconds(1);
  ASSERT_TRUE(grain.IsSleeping());
  contacts.clear();

  GameObject& zone = Object("zone", Vec3(3, 1, 0));
  AddBox(zone, Vec3(0.5f), true);
  AddBody(zone, true);
  for (int i = 0; i < 60; ++i) {
    zone.transform().Translate(Vec3(-0.1f, 0, 0));
    Frames(1);
  }
  EXPECT_EQ(contacts, (std::vector<std::string>{"grain enter zone", "grain exit zone"}));
  EXPECT_NEAR(Y(grain), 1 + kRadius, 2e-3f);

  world.Destroy(&shelf);
  Seconds(1);
  EXPECT_NEAR(Y(grain), kRadius, 2e-3f) << "it fell to the floor";

  GameObject& lid = Object("lid", Vec3(0, 0.5f, 0));
  AddBox(lid, Vec3(1, 0.2f, 1));
  grain.transform().SetPosition(Vec3(0, 0.8f, 0));  // moved by game code onto the new lid
  Seconds(1);
  EXPECT_NEAR(Y(grain), 0.6f + kRadius, 2e-3f);
}

// A kinematic light body carried fast (a grain stuck on a running stack piece, many times its
// size a step) meets every trigger on its way: those standing ahead, one put in its way after
// it set off, and, once it is carried back, one that came up behind it.
TEST_F(PhysicsLightBodyTest, ACarriedBodyMeetsEveryTriggerOnItsWay) {
  for (const float x : {1.0f, 2.0f, 3.0f}) {
    GameObject& zone = Object("zone" + std::to_string(static_cast<int>(x)), Vec3(x, 0, 0));
    AddBox(zone, Vec3(0.3f), true);
  }
  Rigidbody& grain = Sphere("grain", Vec3(0), true);
  grain.SetKinematic(true);
  Listen(*grain.gameObject());
  auto carry = [&](float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      grain.transform().Translate(Vec3(step, 0, 0));
      Frames(1);
    }
  };
  carry(0.2f, 5);  // at x = 1, in the first zone
  GameObject& late = Object("late", Vec3(2.5f, 0, 0));
  AddBox(late, Vec3(0.3f), true);
  carry(0.2f, 20);  // on to x = 5
  GameObject& behind = Object("behind", Vec3(-1, 0, 0));
  AddBox(behind, Vec3(0.3f), true);
  carry(-0.25f, 24);  // back to x = -1
  EXPECT_EQ(contacts,
            (std::vector<std::string>{"grain enter zone1", "grain exit zone1", "grain enter zone2", "grain exit zone2",
                                      "grain enter late", "grain exit late", "grain enter zone3", "grain exit zone3",
                                      "grain enter zone3", "grain exit zone3", "grain enter late", "grain exit late",
                                      "grain enter zone2", "grain exit zone2", "grain enter zone1", "grain exit zone1",
                                      "grain enter behind"}));
}

// A body asked to be light whose object has another collider than one sphere is simulated in
// full: a box on a slope tips and slides like any box.
TEST_F(PhysicsLightBodyTest, OnlyASingleSphereIsLight) {
  Floor();
  GameObject& crate = Object("crate", Vec3(0, 1, 0));
  AddBox(crate, Vec3(0.4f));
  crate.transform().SetEulerAngles(Vec3(0, 0, 30));
  AddBody(crate).SetLight(true);
  Seconds(3);
  EXPECT_NEAR(crate.transform().position().y, 0.2f, 0.01f) << "it lies flat on a face";
  EXPECT_NEAR(std::fmod(std::abs(crate.transform().eulerAngles().z) + 1, 90.0f), 1, 1.5f) << "it turned";
}

}  // namespace
}  // namespace sundae::test
