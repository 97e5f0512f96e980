// Particle emitters: emission by rate, bursts and on demand, flight under scaled gravity,
// lifetimes, and hits reported for the emitter's collision layers only.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/ParticleEmitter.h"

namespace sundae::test {
namespace {

// Switches its object's emitter off at the first hit, as a listener might.
class SwitchOffOnHit : public Component {
 protected:
  void OnParticleCollision(GameObject&) override { gameObject()->GetComponent<ParticleEmitter>()->SetEnabled(false); }
};

class ParticleEmitterTest : public PhysicsTest {
 protected:
  // An emitter 3 units up, pouring straight down, that only emits on request.
  ParticleEmitter& Pourer(std::vector<int> layers = {6}) {
    GameObject& o = Object("sauce", Vec3(0, 3, 0), 14);
    AddBox(o, Vec3(0.5f));  // its own pourer box is never hit
    auto& e = o.AddComponent<ParticleEmitter>();
    e.SetRateOverTime(0);
    e.SetDirection(Vec3(0, -1, 0));
    e.SetSpreadAngle(0);
    e.SetStartSpeed(5);
    e.SetCollisionLayers(std::move(layers));
    Listen(o);
    return e;
  }
};

TEST_F(ParticleEmitterTest, ParticlesReportTheFirstObjectOnTheirLayersAndDie) {
  ParticleEmitter& e = Pourer({6});
  AddBox(Object("plate", Vec3(0, 2, 0), 0), Vec3(2, 0.2f, 2));          // other layer: passed through
  AddBox(Object("zone", Vec3(0, 1.5f, 0), 6), Vec3(2, 0.2f, 2), true);  // a trigger: passed through
  AddBox(Object("piece", Vec3(0, 0.5f, 0), 6), Vec3(1, 0.5f, 1));
  AddBox(Object("below", Vec3(0, -1, 0), 6), Vec3(1));  // hidden under the piece
  e.Emit(5);
  EXPECT_EQ(e.particleCount(), 5u);
  Seconds(1);
  EXPECT_EQ(Count("sauce particle piece"), 5);
  EXPECT_EQ(contacts.size(), 5u);
  EXPECT_EQ(e.particleCount(), 0u);
}

TEST_F(ParticleEmitterTest, WithoutCollisionOrOnOtherLayersParticlesFlyOnUntilTheyExpire) {
  ParticleEmitter& e = Pourer({8});
  AddBox(Object("piece", Vec3(0, 0.5f, 0), 6), Vec3(1));
  e.SetStartLifetime(0.5f);
  e.Emit(3);
  Seconds(0.25f);
  ASSERT_EQ(e.particleCount(), 3u);
  EXPECT_NEAR(e.particles()[0].position.y, 3 - 5 * 0.25f, 1e-3f);  // no gravity by default
  Seconds(0.3f);
  EXPECT_EQ(e.particleCount(), 0u);
  e.SetCollisionLayers({});  // every layer
  e.SetCollision(false);
  e.Emit(1);
  Seconds(1);
  EXPECT_TRUE(contacts.empty());
  e.SetCollision(true);
  e.Emit(1);
  Seconds(1);
  EXPECT_EQ(contacts, (std::vector<std::string>{"sauce particle piece"}));
}

TEST_F(ParticleEmitterTest, RateBurstsAndGravityShapeTheFlow) {
  ParticleEmitter& e = Pourer({});
  e.SetCollision(false);
  e.SetStartLifetime(10);
  e.SetDuration(1);
  e.SetLooping(true);
  e.SetRateOverTime(30);
  e.SetBursts({{0.5f, 7}});
  Seconds(2);  // two cycles: 60 by rate, 14 by bursts
  EXPECT_NEAR(static_cast<int>(e.particleCount()), 74, 1);

  e.SetLooping(false);
  e.Stop(true);
  e.Play();
  Seconds(2);  // one cycle, then it stops emitting
  EXPECT_FALSE(e.isPlaying());
  EXPECT_NEAR(static_cast<int>(e.particleCount()), 37, 1);

  // Gravity modifier 0.5: a particle shot sideways falls at half of gravity.
  e.Stop(true);
  e.SetDirection(Vec3(1, 0, 0));
  e.SetGravityModifier(0.5f);
  e.Emit(1);
  Seconds(1);
  const Particle& p = e.particles().at(0);
  EXPECT_NEAR(p.velocity.y, -0.5f * 9.81f, 1e-3f);
  EXPECT_NEAR(p.position.x, 5, 1e-3f);
}

TEST_F(ParticleEmitterTest, SpreadStaysInItsConeAndTheSameSeedRepeats) {
  auto shoot = [](int seed) {
    World w;
    GameObject& o = w.CreateObject("e");
    o.transform().SetEulerAngles(Vec3(0, 90, 0));  // local forward is world +x
    auto& e = o.AddComponent<ParticleEmitter>();
    e.SetRateOverTime(0);
    e.SetSpreadAngle(20);
    e.SetEmitRadius(0.5f);
    ParticleBurst b;
    b.count = 200;
    e.SetBursts({b});
    e.SetRandomSeed(seed);
    e.Stop(true);
    e.Play();
    w.Step(1.0f / 60.0f);
    return e.particles();
  };
  const auto a = shoot(7), b = shoot(7), c = shoot(8);
  ASSERT_EQ(a.size(), 200u);
  ASSERT_EQ(b.size(), 200u);
  bool anyDifferent = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    anyDifferent = anyDifferent || a[i].velocity != c[i].velocity;
    const Vec3 dir = glm::normalize(a[i].velocity);
    EXPECT_GE(dir.x, std::cos(20 * math::kDeg2Rad) - 1e-4f);
    EXPECT_LE(glm::length(a[i].position), 0.5f + 1e-4f);
  }
  EXPECT_TRUE(anyDifferent);
}

TEST_F(ParticleEmitterTest, SwitchingTheEmitterOffStopsItsReportsAndClearsItsParticles) {
  ParticleEmitter& e = Pourer({6});
  AddBox(Object("piece", Vec3(0, 0.5f, 0), 6), Vec3(2, 0.5f, 2));
  e.gameObject()->AddComponent<SwitchOffOnHit>();
  e.SetSpreadAngle(0);
  e.Emit(10);  // all ten hit in the same step
  Seconds(1);
  EXPECT_EQ(Count("sauce particle piece"), 1);
  EXPECT_EQ(e.particleCount(), 0u);
  e.Emit(1);  // emitting by hand still works while off, but nothing moves
  Seconds(1);
  EXPECT_EQ(e.particleCount(), 1u);
  EXPECT_EQ(Count("sauce particle piece"), 1);
}

}  // namespace
}  // namespace sundae::test
