// Powder emission: one grain at the end of every frame from the first frame on, at one of
// five points, tilted by whole-number angles, and optionally given a random material.
#include <map>
#include <set>

#include "LevelFixture.h"
#include "level/Powder.h"
#include "level/PowderGenerator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sundae::test {
namespace {

class PowderGeneratorTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    plain = &store().Create<Material>("GrainPlain");
    red = &store().Create<Material>("GrainRed");
    blue = &store().Create<Material>("GrainBlue");
    // The renderer sits on the child Look, not on the root, so the material tests have to search a
    // grain's children for it.
    grain = &AddTemplate("Test/Grain", R"({"name": "Grain", "children": [
        {"name": "Look", "components": [{"type": "MeshRenderer", "settings": {"materials": ["GrainPlain"]}}]}]})");
  }

  // Runs no frame itself, so a test can still change the prefab or the colours before the first
  // grain comes out.
  PowderGenerator& Generator(const Vec3& at) {
    GameObject& obj = world.CreateObject("PowderZone");
    obj.transform().SetPosition(at);
    PowderGenerator& g = obj.AddComponent<PowderGenerator>();
    g.SetParticlePrefab(grain);
    return g;
  }
  // Matches the name alone, so a template sprayed in these tests must name its root Grain to be
  // counted.
  std::vector<GameObject*> Grains() const {
    std::vector<GameObject*> out;
    world.ForEachObject([&](GameObject& o) {
      if (o.name() == "Grain") out.push_back(&o);
    });
    return out;
  }
  // Turns an angle of 0 to 360 degrees into a signed one: 290 becomes -70, while 69 stays 69.
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

  const Material* plain = nullptr;
  const Material* red = nullptr;
  const Material* blue = nullptr;
  const Template* grain = nullptr;
};

TEST_F(PowderGeneratorTest, OneGrainPerFrameAtTheCentreOrAFlowRateAway) {
  const Vec3 p(0.3f, 2.0f, 17.0f);
  Generator(p);
  world.Step(kStep);
  EXPECT_EQ(Grains().size(), 1u) << "the first grain comes at the end of the first frame";
  Frames(199);
  const std::vector<GameObject*> grains = Grains();
  ASSERT_EQ(grains.size(), 200u);

  const std::vector<Vec3> points = {p + Vec3(0, 0, 0.05f), p - Vec3(0, 0, 0.05f), p + Vec3(0.05f, 0, 0),
                                    p - Vec3(0.05f, 0, 0), p};
  std::set<size_t> seen;
  for (GameObject* g : grains) {
    const Vec3 at = g->transform().position();
    // The value points.size() means no match. The points lie at least 0.05 apart, so the 1e-5
    // tolerance can't match two.
    size_t which = points.size();
    for (size_t i = 0; i < points.size(); ++i)
      if (glm::distance(at, points[i]) < 1e-5f) which = i;
    ASSERT_LT(which, points.size()) << at.x << " " << at.y << " " << at.z;
    seen.insert(which);

    const Vec3 e = g->transform().eulerAngles();
    // Without Signed, a tilt of -70 read as 290 would break the upper bound. The margins absorb
    // rounding in the angle conversion.
    for (float tilt : {Signed(e.x), Signed(e.z)}) {
      EXPECT_GE(tilt, -70.0f - 1e-3f);
      EXPECT_LE(tilt, 69.0f + 1e-3f);
      EXPECT_NEAR(tilt, std::round(tilt), 1e-2f) << "whole-number degrees";
    }
    EXPECT_NEAR(Signed(e.y), 0.0f, 1e-2f);
  }
  // If the five points are equally likely, 200 draws miss one of them with a chance of about
  // 2e-19.
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(PowderGeneratorTest, PlainGrainsKeepTheTemplatesMaterial) {
  // Colours are passed although the flag is false, so the flag and not the list has to decide.
  Generator(Vec3(0, 1, 0)).SetColorful(false, {red, blue});
  Frames(30);
  for (GameObject* g : Grains()) EXPECT_EQ(g->GetComponentInChildren<MeshRenderer>()->material(), plain);
}

TEST_F(PowderGeneratorTest, ColourfulGrainsDrawTheirMaterial) {
  Generator(Vec3(0, 1, 0)).SetColorful(true, {red, blue});
  Frames(60);
  std::set<const Material*> used;
  for (GameObject* g : Grains()) used.insert(g->GetComponentInChildren<MeshRenderer>()->material());
  EXPECT_EQ(used, (std::set<const Material*>{red, blue}));
}

// Grains that a removal surface took are sprayed again, each as a new one: at the nozzle, at
// rest, and reporting its landing on a piece again.
TEST_F(PowderGeneratorTest, RemovedGrainsAreSprayedAgainAsNewOnes) {
  const Template& falling = AddTemplate("Test/FallingGrain", R"({"name": "Grain", "layer": 9, "components": [
      {"type": "Powder"},
      {"type": "Rigidbody", "settings": {"mass": 0.01, "light": true}},
      {"type": "SphereCollider", "settings": {"radius": 0.03}}]})");
  GameObject& floor = world.CreateObject("Floor");
  floor.SetLayer(Powder::kRemovalLayer);
  // The floor's top is at y 0.1 and the piece's trigger spans 0.55 to 0.65, so a grain falling
  // from 1 passes through the piece first.
  floor.AddComponent<BoxCollider>().SetSize(Vec3(4, 0.2f, 4));
  GameObject& piece = world.CreateObject("Piece");
  piece.SetLayer(Powder::kPieceLayer);
  piece.transform().SetPosition(Vec3(0, 0.6f, 0));
  auto& zone = piece.AddComponent<BoxCollider>();
  zone.SetSize(Vec3(1, 0.1f, 1));
  zone.SetTrigger(true);
  // Keyed by grain: one that is sprayed again raises its own count, so the map's size gives
  // distinct grains and the sum gives landings.
  std::map<Powder*, int> landings;
  Powder::OnPouringPowder.In(world).Add(this, [&](Powder& p, Icecream*) { ++landings[&p]; });

  PowderGenerator& g = Generator(Vec3(0, 1, 0));
  g.SetParticlePrefab(&falling);
  Frames(120);
  // At 60 frames a second and gravity near 9.81, a grain needs about 16 frames to the piece and 25
  // to the floor. About 104 of the 120 sprays then land, using some 25 objects.
  int reports = 0;
  for (const auto& [grain, count] : landings) reports += count;
  EXPECT_GT(reports, 100) << "every grain sprayed early enough reached the piece, sprayed again or not";
  EXPECT_LT(landings.size(), 40u) << "far fewer grains than sprays";
  EXPECT_GT(g.spareCount() + Grains().size(), 0u);
  EXPECT_LE(Grains().size(), landings.size());
  for (GameObject* grain : Grains()) {
    if (!grain->activeSelf()) continue;
    EXPECT_LT(grain->transform().position().y, 1.0f + 1e-5f);
    EXPECT_GT(grain->transform().position().y, 0.0f);
  }
}

TEST_F(PowderGeneratorTest, EmissionStopsWhileTheZoneIsInactive) {
  PowderGenerator& g = Generator(Vec3(0, 1, 0));
  Frames(5);
  g.gameObject()->SetActive(false);
  Frames(5);
  // Exactly five: the inactive zone adds no grain, and the ones already sprayed stay in the world.
  EXPECT_EQ(Grains().size(), 5u);
}

}  // namespace
}  // namespace sundae::test
