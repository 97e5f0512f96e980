// Rigid bodies: gravity, landing on the shapes of every collider kind, kinematic pushes,
// settings changed at run time, teleports and repeatable runs.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace sundae::test {
namespace {

class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, FreeFallFollowsGravity) {
  GameObject& ball = Object("ball", Vec3(0, 100, 0));
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  Rigidbody& rb = AddBody(ball);
  Seconds(1.0f);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 100 - 0.5f * 9.81f, 0.1f);  // 60 steps of semi-implicit Euler
  EXPECT_FLOAT_EQ(ball.transform().position().x, 0);
}

// Each collider kind comes to rest on the floor with its lowest point at y = 0; the object's
// scale applies to the shape.
TEST_F(PhysicsBodyTest, EveryColliderKindRestsOnTheFloorAtItsScaledSize) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    float scale;
    float restingY;
  };
  const std::vector<Case> cases = {
      {"box", [&](GameObject& o) { AddBox(o, Vec3(1, 0.5f, 1)); }, 1, 0.25f},
      {"box scaled", [&](GameObject& o) { AddBox(o, Vec3(1, 0.5f, 1)); }, 2, 0.5f},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.3f); }, 1, 0.3f},
      {"capsule",
       [](GameObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetRadius(0.2f);
         c.SetHeight(1.0f);
       },
       1, 0.5f},
      {"mesh box", [](GameObject& o) { o.AddComponent<MeshCollider>().SetSize(Vec3(0.6f, 0.4f, 0.6f)); }, 1, 0.2f},
      {"mesh sphere", [](GameObject& o) { o.AddComponent<MeshCollider>().SetMesh("sphere"); }, 1, 0.5f},
      {"mesh cylinder",
       [](GameObject& o) {
         auto& m = o.AddComponent<MeshCollider>();
         m.SetMesh("cylinder");
         m.SetSize(Vec3(1, 2, 1));
       },
       0.5f, 0.5f},
      {"mesh hull",
       [](GameObject& o) {
         o.AddComponent<MeshCollider>().SetHullPoints({{-0.5f, -0.1f, -0.5f},
                                                       {0.5f, -0.1f, -0.5f},
                                                       {-0.5f, -0.1f, 0.5f},
                                                       {0.5f, -0.1f, 0.5f},
                                                       {-0.5f, 0.1f, -0.5f},
                                                       {0.5f, 0.1f, -0.5f},
                                                       {-0.5f, 0.1f, 0.5f},
                                                       {0.5f, 0.1f, 0.5f}});
       },
       1, 0.1f},
  };
  Floor();
  std::vector<std::pair<const Case*, GameObject*>> bodies;
  float x = -8;
  for (const Case& c : cases) {
    GameObject& o = Object(c.name, Vec3(x, 1.5f, 0));
    o.transform().SetLocalScale(Vec3(c.scale));
    c.add(o);
    auto& rb = AddBody(o);
    rb.SetFreezeRotation(true);  // round shapes must not roll away
    bodies.push_back({&c, &o});
    x += 2.2f;
  }
  Seconds(3);
  for (auto& [c, o] : bodies) EXPECT_NEAR(o->transform().position().y, c->restingY, 0.02f) << c->name;
}

TEST_F(PhysicsBodyTest, DegenerateSizesAndUnknownPrimitivesStillSimulate) {
  Floor();
  GameObject& flat = Object("flat", Vec3(-2, 1, 0));
  flat.transform().SetLocalScale(Vec3(0));  // a scale tween that starts from nothing
  AddBox(flat, Vec3(1));
  AddBody(flat);
  GameObject& odd = Object("odd", Vec3(2, 1, 0));
  Log::Clear();
  auto& mesh = odd.AddComponent<MeshCollider>();
  mesh.SetMesh("teapot");
  mesh.SetSize(Vec3(-0.5f, 0.5f, 0.5f));  // sizes count by magnitude
  AddBody(odd);
  Seconds(2);
  EXPECT_TRUE(Log::Contains("unknown primitive \"teapot\", using a box"));
  EXPECT_NEAR(odd.transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(flat.transform().position().y, 0.0f, 0.01f);
  flat.transform().SetLocalScale(Vec3(0.4f));  // grows back: rebuilt at its new size
  Seconds(1);
  EXPECT_NEAR(flat.transform().position().y, 0.2f, 0.02f);
}

TEST_F(PhysicsBodyTest, KinematicBodyPushesADynamicBody) {
  Floor();
  GameObject& crate = Object("crate", Vec3(1, 0.25f, 0));
  AddBox(crate, Vec3(0.5f));
  AddBody(crate);
  GameObject& pusher = Object("pusher", Vec3(-1, 0.5f, 0));
  AddBox(pusher, Vec3(1));
  AddBody(pusher, true);
  Seconds(0.5f);                  // the crate settles
  for (int i = 0; i < 90; ++i) {  // 1.5 s at 2 units/s, moved by game code
    pusher.transform().Translate(Vec3(2 * kStep, 0, 0));
    Frames(1);
  }
  const float pusherFront = pusher.transform().position().x + 0.5f;
  EXPECT_GT(crate.transform().position().x, 2.0f);                         // it was pushed along
  EXPECT_GE(crate.transform().position().x, pusherFront + 0.25f - 0.05f);  // and never passed through
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f);               // physics never moves a kinematic body
}

// A kinematic body moved by game code reports the velocity of its motion, and zero once it
// stands still, whether it has a solid collider, only a trigger, or no collider at all.
TEST_F(PhysicsBodyTest, KinematicBodyReportsTheVelocityOfItsMotion) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    float heading = 0;       // degrees about y at the start
    float turnPerFrame = 0;  // degrees about y, while it moves
  };
  auto trigger = [this](GameObject& o) { AddBox(o, Vec3(0.5f), true); };
  const Case cases[] = {
      {"solid", [this](GameObject& o) { AddBox(o, Vec3(0.5f)); }},
      {"trigger only", trigger},
      {"no collider", [](GameObject&) {}},
      {"trigger only, turned", trigger, 35},
      {"trigger only, turning", trigger, 35, 2},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Object(c.name, Vec3(x, 5, 0));
    o.transform().SetEulerAngles(Vec3(0, c.heading, 0));
    c.add(o);
    Rigidbody& rb = AddBody(o, true);
    Frames(2);
    for (int i = 0; i < 10; ++i) {
      o.transform().Translate(Vec3(0, 0, 3 * kStep));
      if (c.turnPerFrame != 0) o.transform().Rotate(Vec3(0, c.turnPerFrame, 0));
      Frames(1);
    }
    EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, glm::radians(c.turnPerFrame) / kStep, 1e-2f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
    x += 3;
  }
}

TEST_F(PhysicsBodyTest, SettingsChangedAtRunTimeTakeEffect) {
  GameObject& o = Object("grain", Vec3(0, 10, 0));
  o.AddComponent<SphereCollider>().SetRadius(0.05f);
  Rigidbody& rb = AddBody(o);
  Frames(30);
  EXPECT_LT(o.transform().position().y, 10);

  // Made kinematic and let go in the same call (a grain too far to stick): it falls on.
  const float speed = rb.velocity().y;
  EXPECT_LT(speed, -4.0f);
  rb.SetKinematic(true);
  rb.SetKinematic(false);
  Frames(1);
  EXPECT_NEAR(rb.velocity().y, speed - 9.81f * kStep, 1e-3f);

  rb.SetKinematic(true);  // held in place, as a grain that sticks
  const float heldY = o.transform().position().y;
  Frames(30);
  EXPECT_FLOAT_EQ(o.transform().position().y, heldY);
  EXPECT_FLOAT_EQ(rb.velocity().y, 0);

  rb.SetKinematic(false);  // let go after the hold: it starts from rest, here without gravity
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(0, -2, 0));
  Frames(30);
  EXPECT_NEAR(rb.velocity().y, -2, 1e-4f);  // no gravity, no drag: constant speed
  EXPECT_NEAR(o.transform().position().y, heldY - 1, 0.01f);

  rb.SetVelocity(Vec3(0));
  rb.AddForce(Vec3(3, 0, 0), ForceMode::VelocityChange);
  rb.AddImpulse(Vec3(0, 0, 2));  // mass 1: 2 units/s
  Frames(1);
  EXPECT_NEAR(rb.velocity().x, 3, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 2, 1e-4f);
  rb.SetMass(2);
  rb.SetVelocity(Vec3(0));
  for (int i = 0; i < 60; ++i) {  // 4 N on 2 kg for a second: 2 units/s
    rb.AddForce(Vec3(4, 0, 0));
    Frames(1);
  }
  EXPECT_NEAR(rb.velocity().x, 2, 1e-3f);
}

TEST_F(PhysicsBodyTest, DragSlowsAndMovingTheTransformTeleports) {
  GameObject& o = Object("puck", Vec3(0, 5, 0));
  AddBox(o, Vec3(0.2f));
  Rigidbody& rb = AddBody(o);
  rb.SetUseGravity(false);
  rb.SetDrag(1);
  rb.SetVelocity(Vec3(10, 0, 0));
  Seconds(1);
  EXPECT_NEAR(rb.velocity().x, 10 * std::exp(-1.0f), 0.05f);

  o.transform().SetPosition(Vec3(-3, 2, 1));
  const Vec3 v = rb.velocity();
  Frames(1);
  EXPECT_NEAR(o.transform().position().x, -3 + v.x * kStep, 0.01f);
  EXPECT_NEAR(o.transform().position().y, 2, 1e-4f);
}

TEST_F(PhysicsBodyTest, RestingBodiesFallAsleepAndWakeWhenTheFloorGoes) {
  GameObject& floor = Floor();
  GameObject& box = Object("box", Vec3(0, 0.5f, 0));
  AddBox(box, Vec3(1));
  Rigidbody& rb = AddBody(box);
  Seconds(4);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_EQ(physics().awakeBodyCount(), 0u);
  world.Destroy(&floor);
  Frames(30);
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_LT(box.transform().position().y, 0);
}

// Two worlds built alike give the same poses to the last bit.
TEST_F(PhysicsBodyTest, IdenticalRunsGiveIdenticalPoses) {
  auto run = []() {
    World w;
    GameObject& floor = w.CreateObject("floor");
    floor.transform().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(10, 1, 10));
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 40; ++i) {
      GameObject& o = w.CreateObject(std::to_string(i));
      o.transform().SetPosition(Vec3(0.13f * (i % 5), 0.5f + 0.6f * i, 0.07f * (i % 3)));
      o.transform().SetEulerAngles(Vec3(10.0f * i, 7.0f * i, 0));
      if (i % 2)
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
      else
        o.AddComponent<SphereCollider>().SetRadius(0.25f);
      o.AddComponent<Rigidbody>();
      bodies.push_back(&o);
    }
    for (int f = 0; f < 240; ++f) w.Step(1.0f / 60.0f);
    std::vector<float> poses;
    for (GameObject* o : bodies) {
      const Vec3 p = o->transform().position();
      const Quat q = o->transform().rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;  // bitwise
}

TEST_F(PhysicsBodyTest, LongFramesAreCutIntoSubSteps) {
  Floor();
  GameObject& box = Object("box", Vec3(0, 3, 0));
  AddBox(box, Vec3(0.1f));
  AddBody(box);
  Frames(20, 0.1f);  // ten frames a second: each is cut into five sub-steps of 1/50 s
  EXPECT_NEAR(box.transform().position().y, 0.05f, 0.01f);  // landed, not tunnelled
}

// A small fast body crosses a thin wall within one step; only a body that sweeps its motion
// stops at it.
TEST_F(PhysicsBodyTest, OnlyAContinuousBodyStopsAtAWallThinnerThanOneStep) {
  GameObject& wall = Object("wall", Vec3(0, 0, 1));
  AddBox(wall, Vec3(6, 2, 0.02f));
  auto pellet = [&](const char* name, float x, bool continuous) -> GameObject& {
    GameObject& p = Object(name, Vec3(x, 0, 0));
    p.AddComponent<SphereCollider>().SetRadius(0.02f);
    Rigidbody& rb = AddBody(p);
    rb.SetUseGravity(false);
    rb.SetContinuousCollision(continuous);
    rb.SetVelocity(Vec3(0, 0, 40));  // two thirds of a unit a step
    return p;
  };
  GameObject& discrete = pellet("discrete", -2, false);
  GameObject& swept = pellet("swept", 2, true);
  Frames(10);
  EXPECT_GT(discrete.transform().position().z, 1.0f);
  EXPECT_LT(swept.transform().position().z, 1.0f);
}

}  // namespace
}  // namespace sundae::test
