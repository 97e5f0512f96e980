// The shipped powder grains: they pass through each other (their layer does not collide with
// itself), still meet stack pieces and removal surfaces, and a removed grain's memory is
// reclaimed at once.
#include <gtest/gtest.h>

#include "../platform/WorldFixture.h"
#include "level/Powder.h"
#include "platform/Log.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sundae::test {
namespace {

constexpr const char* kGrains[] = {"CherrySprinkles", "ChocolateSprinkles", "LemonSprinkles",
                                   "PastelSprinkles", "PinkSprinkles",      "RainbowSprinkles"};

class GrainContentTest : public WorldTest {
 protected:
  void SetUp() override {
    Log::Clear();
    const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content", false);
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
  }

  GameObject& Grain(const std::string& name, const Vec3& at) {
    const Template* t = LoadTemplate(world, "Stations/Grains/" + name);
    if (!t) throw std::runtime_error("no grain template " + name);
    return Instantiate(world, *t, nullptr, at, math::Identity());
  }
  GameObject& Slab(int layer, const Vec3& at) {
    GameObject& slab = world.CreateObject("Slab");
    slab.SetLayer(layer);
    slab.transform().SetPosition(at);
    slab.AddComponent<BoxCollider>().SetSize(Vec3(4, 0.2f, 4));
    return slab;
  }
  PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }
};

TEST_F(GrainContentTest, EveryGrainIsOnALayerThatSkipsOtherGrainsButMeetsPiecesAndRemovers) {
  for (const char* name : kGrains) {
    SCOPED_TRACE(name);
    GameObject& g = Grain(name, Vec3(0, 50, 0));
    EXPECT_FALSE(physics().LayersCollide(g.layer(), g.layer()));
    EXPECT_TRUE(physics().LayersCollide(g.layer(), Powder::kPieceLayer));
    EXPECT_TRUE(physics().LayersCollide(g.layer(), Powder::kRemovalLayer));
    EXPECT_TRUE(physics().LayersCollide(g.layer(), 0));
    world.Destroy(&g);
  }
}

// A grain falling onto a resting one passes through it and lies beside it on the slab.
TEST_F(GrainContentTest, AFallingGrainPassesThroughARestingOne) {
  Slab(0, Vec3(0, -0.1f, 0));
  GameObject& lower = Grain("PinkSprinkles", Vec3(0, 0.03f, 0));
  GameObject& upper = Grain("CherrySprinkles", Vec3(0, 0.5f, 0));
  Seconds(1.5f);
  EXPECT_NEAR(lower.transform().position().y, 0.03f, 0.005f);
  EXPECT_NEAR(upper.transform().position().y, 0.03f, 0.005f) << "not on top of the other grain";
}

// Grains that touch a removal surface leave the world, and nothing keeps their memory.
TEST_F(GrainContentTest, RemovedGrainsAreReclaimed) {
  Slab(Powder::kRemovalLayer, Vec3(0, -0.1f, 0));
  Frames(1);
  const size_t before = world.ObjectCount();
  for (int i = 0; i < 20; ++i) {
    const int row = i / 5;
    Grain(kGrains[i % 6], Vec3(0.2f * (i % 5), 0.3f, 0.2f * row));
  }
  Frames(2);  // every grain has had its first frame
  EXPECT_EQ(world.ObjectCount(), before + 20);
  Seconds(2);
  EXPECT_EQ(world.ObjectCount(), before);
  EXPECT_EQ(world.KeptDestroyedCount(), 0u);
}

}  // namespace
}  // namespace sundae::test
