// What the 3D pass is given each frame: parts grouped into instanced batches, transparent
// parts last and farthest first, parts that cannot show left out, and the world's trees read
// with their active flags.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>

#include "RenderFixture.h"
#include "platform/physics/ParticleEmitter.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/SeeThrough.h"
#include "platform/ui/Canvas.h"
#include "render/DrawList.h"
#include "render/SceneGather.h"
#include "render/ShapeGeometry.h"

namespace sundae::render {
namespace {

// Each test places objects in the world, calls Gather and then reads the finished list. A batch
// holds no instances itself: it names the run from `first` to `first + count` in the shared
// `instances()` array, so the tests follow that range to reach colours and matrices. The world is
// a member here, and members are destroyed before base classes, so what the fixture base owns is
// still there while the world goes.
class DrawListTest : public ::testing::Test, public test::RenderFixture {
 protected:
  // The fixture's meshes and materials outlive the world.
  std::unique_ptr<World> world = std::make_unique<World>();
  DrawList list;

  // Gathers the world as seen by a camera at the origin looking along +z, on a screen where one
  // unit at distance 1 is `pixelsPerUnit` pixels, with fog hiding all beyond `farthest`.
  void Gather(float pixelsPerUnit = 0, float farthest = std::numeric_limits<float>::infinity()) {
    Camera& cam = CameraAt(*world, Vec3(0));
    const SceneView view = ViewOf(cam);
    // The list is kept between calls, and a test may gather twice, so the previous result has to
    // go first.
    list.Clear();
    // The camera goes in before the scene, because what is culled and how finely round parts are
    // drawn depend on it. Projection times view takes world positions to clip space, so the
    // frustum can be tested against world positions.
    list.SetCamera(view.view, Frustum(view.projection * view.view), pixelsPerUnit, farthest);
    GatherScene(*world, list);
    // Batches and silhouettes are read only after this call, which closes the gathering.
    list.Finish();
  }
};

TEST_F(DrawListTest, RepeatedMeshesShareOneBatchPerShape) {
  MeshPart box, ball;
  ball.shape = MeshShape::Sphere;
  ball.offset = Vec3(0, 1, 0);
  // Index into the material list given to the renderer: 1 picks green for the ball, while the box
  // keeps the default and gets red.
  ball.material = 1;
  const Mesh& mesh = MeshOf({box, ball});
  const Material& red = MaterialOf({1, 0, 0, 1});
  const Material& green = MaterialOf({0, 1, 0, 1});
  for (int i = 0; i < 3; ++i) Drawn(*world, "Piece", mesh, {&red, &green}, Vec3(i - 1.0f, 0, 10));
  Gather();
  // Three objects of two parts give 6 instances, grouped by shape into 2 batches of 3 rather than
  // by object.
  ASSERT_EQ(list.batches().size(), 2u);
  ASSERT_EQ(list.instances().size(), 6u);
  for (const DrawBatch& b : list.batches()) {
    EXPECT_EQ(b.count, 3u);
    EXPECT_FALSE(b.transparent);
    // Every instance of the batch has its part's material and its own place.
    const bool isBall = b.shape.shape == MeshShape::Sphere;
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      const MeshInstance& inst = list.instances()[i];
      EXPECT_EQ(inst.color, isBall ? Vec4(0, 1, 0, 1) : Vec4(1, 0, 0, 1));
      // Column 3 of the model matrix is the translation. All objects stand at y 0, so the ball's 1
      // comes from its part offset alone.
      EXPECT_FLOAT_EQ(inst.model[3].y, isBall ? 1.0f : 0.0f);
      EXPECT_FLOAT_EQ(inst.model[3].z, 10.0f);
    }
  }
}

TEST_F(DrawListTest, TransparentPartsComeLastFarthestFirst) {
  const Mesh& box = Shape(MeshShape::Box);
  const Material& solid = MaterialOf({1, 1, 1, 1});
  const Material& glass = MaterialOf({0, 0, 1, 0.5f});
  const Material& clear = MaterialOf({0, 0, 1, 0});
  // The near pane is created before the far one, so the order expected below can come only from
  // sorting by distance.
  Drawn(*world, "NearGlass", box, {&glass}, Vec3(0, 0, 4));
  Drawn(*world, "Solid", box, {&solid}, Vec3(0, 0, 8));
  Drawn(*world, "FarGlass", box, {&glass}, Vec3(0, 0, 12));
  Drawn(*world, "Invisible", box, {&clear}, Vec3(0, 0, 6));
  Gather();
  // Four objects give three instances, because a part with alpha 0 is dropped rather than drawn as
  // transparent.
  ASSERT_EQ(list.instances().size(), 3u);
  EXPECT_EQ(list.instances()[0].color.a, 1.0f);
  EXPECT_FLOAT_EQ(list.instances()[1].model[3].z, 12.0f);
  EXPECT_FLOAT_EQ(list.instances()[2].model[3].z, 4.0f);
  // The two panes share a shape and lie next to each other after sorting, so one batch can hold
  // both without breaking the far-to-near order.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_TRUE(list.batches()[1].transparent);
  EXPECT_EQ(list.batches()[1].count, 2u);
}

TEST_F(DrawListTest, PartsThatCannotShowAreLeftOut) {
  const Mesh& box = Shape(MeshShape::Box);
  const Material& white = MaterialOf({1, 1, 1, 1});
  Drawn(*world, "Squeezed", box, {&white}, Vec3(0, 0, 5)).transform().SetLocalScale(Vec3(0));
  Drawn(*world, "Behind", box, {&white}, Vec3(0, 0, -10));
  Drawn(*world, "FarAside", box, {&white}, Vec3(500, 0, 10));
  GameObject& hidden = Drawn(*world, "Hidden", box, {&white}, Vec3(0, 0, 5));
  Drawn(*world, "HiddenChild", box, {&white}, Vec3(0, 1, 5), &hidden.transform());
  // Only the parent is switched off. The child's own flag stays on, so it is left out only if the
  // gathering heeds inactive ancestors.
  hidden.SetActive(false);
  Drawn(*world, "Disabled", box, {&white}, Vec3(0, 0, 5)).GetComponent<MeshRenderer>()->SetEnabled(false);
  Drawn(*world, "NoMesh", box, {&white}, Vec3(0, 0, 5)).GetComponent<MeshRenderer>()->SetMesh(nullptr);
  GameObject& screen = world->CreateObject("Screen");
  screen.AddComponent<Canvas>();
  Drawn(*world, "OnTheScreen", box, {&white}, Vec3(0, 0, 5), &screen.transform());
  Drawn(*world, "Seen", box, {&white}, Vec3(0, 0, 5));
  Gather();
  ASSERT_EQ(list.instances().size(), 1u);
  // The hidden child is at y 1, so a height of 0 rules it out as the survivor.
  EXPECT_FLOAT_EQ(list.instances()[0].model[3].y, 0.0f);
  // Only the parts outside the view, behind and far aside, count as culled; the others are dropped
  // without being counted.
  EXPECT_EQ(list.culledCount(), 2u);
}

TEST_F(DrawListTest, RoundPartsGetCoarserWithDistanceAndTheFogHidesTheFarthest) {
  const Mesh& ball = Shape(MeshShape::Sphere, Vec3(1));
  const Mesh& box = Shape(MeshShape::Box, Vec3(1));
  const Material& white = MaterialOf({1, 1, 1, 1});
  // The radius is that of the sphere around a unit cube, half its diagonal: sqrt(3) / 2 = 0.87.
  Drawn(*world, "Near", ball, {&white}, Vec3(0, 0, 5));     // radius 0.87 * 800 / 5 = 139 pixels
  Drawn(*world, "Middle", ball, {&white}, Vec3(0, 0, 20));  // 35 pixels
  Drawn(*world, "Far", ball, {&white}, Vec3(0, 0, 80));     // 9 pixels
  Drawn(*world, "FarBox", box, {&white}, Vec3(0, 0, 80));
  // The ball's nearest point is at about 101 - 0.87 = 100.13, still past the limit of 100, so no
  // part of it could show.
  Drawn(*world, "Fogged", ball, {&white}, Vec3(0, 0, 101));
  Gather(800, 100);
  // Keyed by depth, which identifies each ball; 5, 20 and 80 are exact as floats, so comparing the
  // maps exactly works.
  std::map<float, int> detailAt;
  for (const DrawBatch& b : list.batches())
    for (uint32_t i = b.first; i < b.first + b.count; ++i)
      if (b.shape.shape == MeshShape::Sphere) detailAt[list.instances()[i].model[3].z] = b.shape.detail;
  EXPECT_EQ(detailAt, (std::map<float, int>{{5.0f, 2}, {20.0f, 1}, {80.0f, 0}}));
  EXPECT_EQ(list.culledCount(), 1u);
  // Three balls and the box remain; the fogged ball is the one culled.
  EXPECT_EQ(list.instances().size(), 4u);
  // Without a screen size every round part is drawn at its finest.
  Gather();
  for (const DrawBatch& b : list.batches()) {
    if (b.shape.shape == MeshShape::Sphere) {
      EXPECT_EQ(b.shape.detail, kDetailLevels - 1);
    }
  }
}

TEST(FullyFoggedDistanceTest, WhereEachFogModeLeavesNothingOfTheObjectsOwnColour) {
  RenderEnvironment env;
  EXPECT_TRUE(std::isinf(FullyFoggedDistance(env)));  // no fog
  env.fog = true;
  env.fogMode = FogMode::Linear;
  env.fogEnd = 70;
  EXPECT_FLOAT_EQ(FullyFoggedDistance(env), 70);
  env.fogMode = FogMode::Exponential;
  env.fogDensity = 0.1f;
  const float d = FullyFoggedDistance(env);
  // A share of the object's colour below half a step of 255 rounds to nothing in an 8-bit channel.
  // At density 0.1 that needs a distance over ln(510) / 0.1, about 62.3.
  EXPECT_LT(std::exp(-0.1f * d) * 255, 0.5f);
  env.fogMode = FogMode::ExponentialSquared;
  const float d2 = FullyFoggedDistance(env);
  // The squared mode gets there sooner: sqrt(ln(510)) / 0.1 is about 25.
  EXPECT_LT(std::exp(-(0.1f * d2) * (0.1f * d2)) * 255, 0.5f);
  // With density 0 the exponent stays 0 at every distance, so nothing is ever hidden and the
  // answer must be infinite, as without fog.
  env.fogDensity = 0;
  EXPECT_TRUE(std::isinf(FullyFoggedDistance(env)));
}

TEST_F(DrawListTest, MirroredPartsGetTheirOwnBatchAndNormalsStayOutward) {
  const Mesh& box = Shape(MeshShape::Box, Vec3(2, 1, 1));
  const Material& white = MaterialOf({1, 1, 1, 1});
  Drawn(*world, "Plain", box, {&white}, Vec3(-2, 0, 10));
  // A negative scale on one axis reverses the winding of the triangles, so this box cannot be
  // drawn with the same front-face setting as the plain one.
  Drawn(*world, "Mirrored", box, {&white}, Vec3(2, 0, 10)).transform().SetLocalScale(Vec3(-1, 1, 1));
  Gather();
  // Each batch holds one instance, so a batch's index also serves as its instance's index below,
  // whichever of the two comes first.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_NE(list.batches()[0].mirrored, list.batches()[1].mirrored);
  // The normal matrix undoes the part's stretch: the +x face's normal stays along x.
  const MeshInstance& plain = list.instances()[list.batches()[0].mirrored ? 1 : 0];
  const glm::mat3 normal(Vec3(plain.normalMatrix[0]), Vec3(plain.normalMatrix[1]), Vec3(plain.normalMatrix[2]));
  // Normalized because undoing the stretch changes the vector's length; only its direction matters
  // here.
  const Vec3 n = glm::normalize(normal * Vec3(1, 0, 0));
  EXPECT_NEAR(n.x, 1.0f, 1e-5f);
}

TEST_F(DrawListTest, ParticlesAreBallsInTheColourOfTheNearestRendererAbove) {
  const Mesh& nozzle = Shape(MeshShape::Cylinder);
  const Material& sauce = MaterialOf({0.4f, 0.2f, 0.1f, 1});
  GameObject& spout = Drawn(*world, "Spout", nozzle, {&sauce}, Vec3(0, 0, 10));
  GameObject& drops = world->CreateObject("Drops", &spout.transform());
  auto& emitter = drops.AddComponent<ParticleEmitter>();
  // Stopped before the burst, so that the five particles asked for are the only ones.
  emitter.Stop(true);
  emitter.Emit(5);
  ASSERT_EQ(emitter.particleCount(), 5u);
  Gather();
  size_t balls = 0;
  for (const DrawBatch& b : list.batches())
    if (b.shape.shape == MeshShape::Sphere) {
      // The nozzle is a cylinder, so every sphere in the list is a particle.
      balls += b.count;
      EXPECT_EQ(list.instances()[b.first].color, Vec4(0.4f, 0.2f, 0.1f, 1));
      // The length of the matrix's first column is the scale along x, here the ball's diameter.
      EXPECT_NEAR(glm::length(Vec3(list.instances()[b.first].model[0])), kParticleDiameter, 1e-6f);
    }
  EXPECT_EQ(balls, 5u);
}

}  // namespace
}  // namespace sundae::render

namespace sundae::render {
namespace {

// The see-through marks: a cover's parts get batches of their own (the scene pass marks
// where they are drawn), and every part of a shown tree, whatever its depth below the mark,
// is listed once more as a silhouette, nearest first; unmarked parts are neither.
TEST_F(DrawListTest, CoverPartsBatchApartAndShownPartsAreListedAsSilhouettesNearestFirst) {
  const Mesh& box = Shape(MeshShape::Box);
  const Material& white = MaterialOf({1, 1, 1, 1});
  GameObject& stack = world->CreateObject("Stack");
  // The mark sits on an object with no mesh of its own, so the scoop can get it only from its
  // parent.
  stack.AddComponent<SeeThrough>().cover = true;
  Drawn(*world, "Scoop", box, {&white}, Vec3(0, 0, 5), &stack.transform());
  GameObject& holder = Drawn(*world, "Holder", box, {&white}, Vec3(0, 0, 12));
  holder.AddComponent<SeeThrough>();
  // Nearer than its holder but created after it, so creation order would give 12 before 9.
  Drawn(*world, "Piece", box, {&white}, Vec3(0, 1, 9), &holder.transform());
  Drawn(*world, "Barrier", box, {&white}, Vec3(1, 0, 15)).AddComponent<SeeThrough>();
  Drawn(*world, "Floor", box, {&white}, Vec3(0, -1, 10));
  Gather();

  // Five parts drawn normally, plus the holder, its piece and the barrier again as silhouettes.
  // The scoop is not repeated, as its mark is a cover.
  ASSERT_EQ(list.instances().size(), 5u + 3u);
  int coverBatches = 0;
  for (const DrawBatch& b : list.batches()) {
    if (!b.cover) continue;
    ++coverBatches;
    ASSERT_EQ(b.count, 1u);
    EXPECT_FLOAT_EQ(list.instances()[b.first].model[3].z, 5.0f) << "only the stack's scoop";
  }
  EXPECT_EQ(coverBatches, 1);
  std::vector<float> depths;
  // Silhouette batches are a separate list but index the same instance array. They run near to
  // far, the reverse of transparent parts.
  for (const DrawBatch& b : list.silhouetteBatches())
    for (uint32_t i = b.first; i < b.first + b.count; ++i) depths.push_back(list.instances()[i].model[3].z);
  EXPECT_EQ(depths, (std::vector<float>{9, 12, 15})) << "the piece, its holder and the barrier, nearest first";
}

}  // namespace
}  // namespace sundae::render
