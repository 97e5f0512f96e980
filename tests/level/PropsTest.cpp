// Small props of the track: the spinning decoration and the sauce drop emitter.
#include "LevelFixture.h"
#include "level/Rotate.h"
#include "level/Sauce.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ParticleEmitter.h"
#include "platform/physics/Rigidbody.h"

namespace sundae::test {
namespace {

// Counts the drops of its object's emitter that hit something.
class DropCounter : public Component {
 public:
  int hits = 0;

 protected:
  void OnParticleCollision(GameObject&) override { ++hits; }
};

float AngleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2.0f * std::acos(d) * math::kRad2Deg;
}

class PropsTest : public LevelTest {};

// 360 degrees per second about its own z axis, whatever way the decoration is tilted.
TEST_F(PropsTest, RotatorTurnsAboutItsOwnZAtItsSpeed) {
  struct Case {
    float speed;
    int frames;
    float expectedZ;  // degrees turned about the object's own z
  };
  for (const Case c : {Case{360, 60, 360}, Case{360, 15, 90}, Case{90, 30, 45}, Case{-180, 30, -90}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " deg/s, " << c.frames << " frames");
    GameObject& deco = world.CreateObject("Deco");
    const Quat tilt = math::Euler(30, 45, 0);
    deco.transform().SetLocalRotation(tilt);
    deco.AddComponent<Rotate>().rotateSpeed = c.speed;
    Frames(c.frames);
    const Quat expected = tilt * math::Euler(0, 0, c.expectedZ);
    EXPECT_LT(AngleBetween(deco.transform().localRotation(), expected), 0.05f);
    world.Destroy(&deco);
    Frames(1);
  }
}

TEST_F(PropsTest, RotatorSpeedIsKeptInTheDesignersRange) {
  GameObject& deco = world.CreateObject("Deco");
  deco.AddComponent<Rotate>().rotateSpeed = 1e6f;
  Frames(6);  // 0.1 s at the top speed of 1000 deg/s
  EXPECT_LT(AngleBetween(deco.transform().localRotation(), math::Euler(0, 0, 100)), 0.05f);
}

// Drops that hit the stack many times pour once; hits on other layers do not count.
TEST_F(PropsTest, SauceEmitterReportsItsFirstPieceHitOnly) {
  GameObject& zone = world.CreateObject("SauceDrops");
  Sauce& sauce = zone.AddComponent<Sauce>();
  int pours = 0;
  Sauce* poured = nullptr;
  Sauce::OnPouringSauce.In(world).Add(this, [&](Sauce& s) {
    ++pours;
    poured = &s;
  });

  GameObject& floor = world.CreateObject("Floor");
  floor.SetLayer(8);
  GameObject& piece = world.CreateObject("Piece");
  piece.SetLayer(6);
  GameObject& other = world.CreateObject("OtherPiece");
  other.SetLayer(6);

  ComponentEvents::ParticleCollision(sauce, floor);
  EXPECT_EQ(pours, 0);
  EXPECT_FALSE(sauce.isCollideIcecream);
  for (int i = 0; i < 5; ++i) ComponentEvents::ParticleCollision(sauce, i % 2 ? piece : other);
  EXPECT_EQ(pours, 1);
  EXPECT_EQ(poured, &sauce);
  EXPECT_TRUE(sauce.isCollideIcecream);
}

// A real drop emitter over a solid top piece: drops keep hitting, the pour comes once.
TEST_F(PropsTest, SauceDropsPourOnceOverASolidPiece) {
  GameObject& top = world.CreateObject("TopPiece");
  top.SetLayer(6);
  top.transform().SetPosition(Vec3(0, 3, 0));
  top.AddComponent<Rigidbody>().SetKinematic(true);
  top.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 0.5f, 0.5f));

  GameObject& drops = world.CreateObject("SauceDrops");
  drops.transform().SetPosition(Vec3(0, 4.5f, 0));
  ParticleEmitter& emitter = drops.AddComponent<ParticleEmitter>();
  emitter.SetDirection(Vec3(0, -1, 0));
  emitter.SetSpreadAngle(0);
  emitter.SetStartSpeed(3);
  emitter.SetRateOverTime(30);
  emitter.SetCollisionLayers({6});
  drops.AddComponent<Sauce>();
  DropCounter& counter = drops.AddComponent<DropCounter>();
  int pours = 0;
  Sauce::OnPouringSauce.In(world).Add(this, [&](Sauce&) { ++pours; });
  Seconds(2);
  EXPECT_GT(counter.hits, 20);
  EXPECT_EQ(pours, 1);
}

}  // namespace
}  // namespace sundae::test
