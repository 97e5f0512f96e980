// The 3D pass in a real window: what the camera sees lands where its matrices put it, lit from
// the light's side, faded into the fog, with every instance of a batch in its own place and
// transparent parts blended over what lies behind.
#include "GlFixture.h"
#include "platform/content/SceneSettings.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace sundae::test {
namespace {

class SceneDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    camera = &CameraAt(*world, Vec3(0));
    // The light shines from the camera's side along +z.
    GameObject& sun = world->CreateObject("Sun");
    light = &sun.AddComponent<Light>();
  }
  // Where a world point shows, in screen pixels from the bottom-left.
  Vec2 Pixel(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
  // A material whose colour is its glow alone, so it shows exactly, whatever the light.
  const Material& Glowing(Color c) { return MaterialOf({0, 0, 0, c.a}, c); }

  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(SceneDrawTest, AFaceTowardsTheLightIsLitAndTheRestIsTheBackground) {
  Drawn(*world, "Box", Shape(MeshShape::Box), {&MaterialOf({1, 0, 0, 1})}, Vec3(0, 0, 5));
  Draw();
  // Full light on the face that looks at the camera: only a face drawn outside-in (wrong
  // winding) would show the unlit far side.
  const Rgb c = Center();
  EXPECT_GT(c.r, 240) << c;
  EXPECT_LT(c.g, 10) << c;
  EXPECT_TRUE(Near(At(3, 3), {48, 77, 120})) << At(3, 3);  // the camera's background colour

  light->transform().SetEulerAngles(Vec3(0, 180, 0));  // from behind the box now
  Draw();
  EXPECT_NEAR(Center().r, 51, 4) << "ambient light only: " << Center();
}

TEST_F(SceneDrawTest, ThingsOverTheGroundCastASoftShadowOnItThatDoesNotAddUpAndNeverFallsOnTheSky) {
  camera->transform().SetPosition(Vec3(0, 3, -3));
  camera->transform().SetEulerAngles(Vec3(35, 0, 0));
  // A white floor whose top is the ground (it reaches below it, so it casts nothing itself).
  Drawn(*world, "Floor", Shape(MeshShape::Box, Vec3(2.6f, 0.2f, 8)), {&Glowing({1, 1, 1, 1})}, Vec3(0, -0.1f, 2));
  const Mesh& ball = Shape(MeshShape::Sphere, Vec3(0.3f));
  const Material& red = Glowing({1, 0, 0, 1});
  Drawn(*world, "Alone", ball, {&red}, Vec3(-0.8f, 0.5f, 2));
  for (float y : {0.5f, 0.9f, 1.3f}) Drawn(*world, "Stacked", ball, {&red}, Vec3(0.8f, y, 2));
  Drawn(*world, "OverTheSky", ball, {&red}, Vec3(1.7f, 0.5f, 2));
  Draw();
  const Rgb open = At(Pixel(Vec3(0, 0, 2)));
  const Rgb alone = At(Pixel(Vec3(-0.8f, 0, 2)));
  const Rgb stacked = At(Pixel(Vec3(0.8f, 0, 2)));
  EXPECT_TRUE(Near(open, {255, 255, 255})) << open;
  EXPECT_LT(alone.r, 225) << "a shadow under the ball: " << alone;
  EXPECT_GT(alone.r, 120) << "a soft one: " << alone;
  EXPECT_NEAR(stacked.r, alone.r, 8) << "three balls over one spot cast one shadow";
  const Rgb rim = At(Pixel(Vec3(-0.8f, 0, 2.25f)));
  EXPECT_GT(rim.r, alone.r + 10) << "lighter towards its edge: " << rim << " vs " << alone;
  const Vec2 sky = Pixel(Vec3(1.7f, 0, 2));
  ASSERT_TRUE(sky.x > 0 && sky.x < viewport.width - 1) << "on screen";
  EXPECT_TRUE(Near(At(sky), {48, 77, 120})) << "no shadow on the sky: " << At(sky);
}

TEST_F(SceneDrawTest, LinearFogFadesByDistanceAndTheSkyTakesTheFogColour) {
  SceneSettings& settings = world->Service<SceneSettings>();
  settings.SetBool("fog", true);
  settings.SetString("fogMode", "linear");
  settings.SetFloat("fogStart", 4);
  settings.SetFloat("fogEnd", 6);
  settings.SetColor("fogColor", {0, 0, 1, 1});
  Drawn(*world, "Near", Shape(MeshShape::Box), {&Glowing({1, 0, 0, 1})}, Vec3(0, 0, 5));  // front face at 4.5
  Drawn(*world, "Far", Shape(MeshShape::Box), {&Glowing({1, 0, 0, 1})}, Vec3(3.5f, 0, 20));
  Draw();
  // A quarter of the way into the fog: three quarters of the red stay.
  EXPECT_TRUE(Near(Center(), {191, 0, 64})) << Center();
  EXPECT_TRUE(Near(At(Pixel(Vec3(3.5f, 0, 19.5f))), {0, 0, 255})) << At(Pixel(Vec3(3.5f, 0, 19.5f)));
  EXPECT_TRUE(Near(At(3, 3), {0, 0, 255})) << At(3, 3);
}

TEST_F(SceneDrawTest, EveryInstanceOfEveryBatchIsDrawnInItsOwnPlace) {
  const Mesh& box = Shape(MeshShape::Box, Vec3(0.6f));
  const Mesh& ball = Shape(MeshShape::Sphere, Vec3(0.8f));
  const Material& red = Glowing({1, 0, 0, 1});
  const Material& green = Glowing({0, 1, 0, 1});
  std::vector<Vec3> boxes, balls;
  for (int i = 0; i < 4; ++i) boxes.push_back(Vec3(-1.8f + 1.2f * i, -1.5f, 8));
  for (int i = 0; i < 3; ++i) balls.push_back(Vec3(-1.2f + 1.2f * i, 1.5f, 8));
  for (const Vec3& p : boxes) Drawn(*world, "Box", box, {&red}, p);
  for (const Vec3& p : balls) Drawn(*world, "Ball", ball, {&green}, p);
  Draw();
  EXPECT_EQ(renderer->lastFrame().batches, 2u);
  EXPECT_EQ(renderer->lastFrame().instances, 7u);
  for (const Vec3& p : boxes) EXPECT_TRUE(Near(At(Pixel(p - Vec3(0, 0, 0.3f))), {255, 0, 0})) << p.x;
  for (const Vec3& p : balls) EXPECT_TRUE(Near(At(Pixel(p - Vec3(0, 0, 0.4f))), {0, 255, 0})) << p.x;
  EXPECT_TRUE(Near(At(Pixel(Vec3(0, 0, 8))), {48, 77, 120}));  // between them: nothing
}

TEST_F(SceneDrawTest, TransparentPartsBlendOverWhatIsBehindThem) {
  // Made before the box, yet drawn after it, over it.
  GameObject& glass =
      Drawn(*world, "Glass", Shape(MeshShape::Quad, Vec3(3, 3, 0)), {&Glowing({0, 0, 1, 0.5f})}, Vec3(0, 0, 6));
  Drawn(*world, "Box", Shape(MeshShape::Box), {&Glowing({1, 0, 0, 1})}, Vec3(0, 0, 8));
  Draw();
  EXPECT_TRUE(Near(Center(), {128, 0, 128}, 8)) << Center();
  // Seen from behind, a quad still shows (flat shapes have two sides).
  glass.transform().SetEulerAngles(Vec3(0, 180, 0));
  Draw();
  EXPECT_TRUE(Near(Center(), {128, 0, 128}, 8)) << Center();
}

TEST_F(SceneDrawTest, WithoutACameraOnlyTheScreenIsCleared) {
  camera->SetEnabled(false);
  Drawn(*world, "Box", Shape(MeshShape::Box), {&Glowing({1, 0, 0, 1})}, Vec3(0, 0, 5));
  Draw();
  EXPECT_TRUE(Near(Center(), {26, 26, 31})) << Center();
  EXPECT_EQ(renderer->lastFrame().instances, 0u);
}

}  // namespace
}  // namespace sundae::test
