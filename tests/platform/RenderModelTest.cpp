// Render-facing model: materials and meshes from content, renderer material slots and their
// own copies, and the scene's fog and ambient light.
#include "VecExpect.h"
#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/SceneSettings.h"
#include "platform/content/Template.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace sundae::test {
namespace {

// Load and Build send JSON through the content loader, so the tests see assets and components as
// content files would produce them, and turn the loader's faults into test failures.
class RenderModelTest : public WorldTest {
 protected:
  void SetUp() override {
    Log::Clear();
    // The store is a service of the fixture's world, so the pointer is good for as long as that
    // world lives.
    store = &world.Service<AssetStore>();
  }
  // An asset as the content folder gives it; the loader's faults fail the test.
  template <class T>
  const T& Load(const std::string& name, const std::string& settings) {
    ContentReport report;
    // The settings text is pasted in unquoted, so it must be a whole JSON object. "Mint" with {}
    // becomes {"assets": [{"name": "Mint", "kind": "Material", "settings": {}}]}.
    ContentLoader::AddAssets(
        *store,
        R"({"assets": [{"name": ")" + name + R"(", "kind": ")" + KindOf<T>() + R"(", "settings": )" + settings + "}]}",
        report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
    return *store->Find<T>(name);
  }
  template <class T>
  static std::string KindOf() {
    // Every type but Material counts as a Mesh, so loading another kind of asset needs a branch of
    // its own here.
    if constexpr (std::is_same_v<T, Material>)
      return "Material";
    else
      return "Mesh";
  }
  const Material& MakeMaterial(const std::string& name, const std::string& settings) {
    return Load<Material>(name, settings);
  }
  // One object with one component, built from a template.
  template <class C>
  C& Build(const std::string& type, const std::string& settings) {
    ContentReport report;
    // The counter gives each template a name of its own, such as "Test/MeshRenderer1", so one test
    // can build the same type repeatedly. The type text must name the component C, because the
    // result of GetComponent is dereferenced.
    const Template* t = ContentLoader::AddTemplate(
        *store, "Test/" + type + std::to_string(++built),
        R"({"name": "object", "components": [{"type": ")" + type + R"(", "settings": )" + settings + "}]}", report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
    return *Instantiate(world, *t).GetComponent<C>();
  }
  int built = 0;
  AssetStore* store = nullptr;
};

TEST_F(RenderModelTest, MaterialReadsItsSettings) {
  const Material& m = MakeMaterial("Strawberry", R"({"color": "#FF8000", "texture": "swirl",
                                                     "emission": [0.1, 0, 0], "shininess": 4})");
  // The hex pairs FF, 80 and 00 are 255, 128 and 0, each divided by 255; alpha is 1 when not
  // given. The emission list of three numbers gets alpha 1 too.
  EXPECT_EQ(m.color, (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(m.texture, "swirl");
  EXPECT_EQ(m.emission, (Color{0.1f, 0, 0, 1}));
  EXPECT_FLOAT_EQ(m.shininess, 1.0f);  // clamped to its range
  const Material& plain = MakeMaterial("Plain", "{}");
  EXPECT_EQ(plain.color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(plain.texture.empty());
}

TEST_F(RenderModelTest, CompositeMeshReadsItsPartsAndBoundsHoldThem) {
  const Mesh& cone = Load<Mesh>("IceCreamCone", R"({"parts": [
      {"shape": 3, "size": [0.5, 0.8, 0.5], "rotation": [180, 0, 0]},
      {"shape": 1, "size": [0.6, 0.6, 0.6], "offset": [0, 0.55, 0], "material": 1}]})");
  ASSERT_EQ(cone.parts.size(), 2u);
  // Content gives shapes as numbers, here 3 and 1, so the numbering of MeshShape is part of the
  // file format; renumbering it would change existing meshes.
  EXPECT_EQ(cone.parts[0].shape, MeshShape::Cone);
  EXPECT_EQ(cone.parts[1].shape, MeshShape::Sphere);
  EXPECT_EQ(cone.parts[1].material, 1);
  ExpectNear(cone.parts[0].rotation * Vec3(0, 1, 0), Vec3(0, -1, 0));  // tip down
  const Mesh::Bounds b = cone.bounds();
  // The cone reaches from -0.4 to 0.4 in height. The sphere, 0.6 wide and centred at 0.55, reaches
  // from 0.25 to 0.85 and is also the wider of the two, giving 0.3 to each side.
  ExpectNear(b.min, Vec3(-0.3f, -0.4f, -0.3f));
  ExpectNear(b.max, Vec3(0.3f, 0.85f, 0.3f));
}

TEST_F(RenderModelTest, BoundsOfSingleParts) {
  struct Case {
    const char* what;
    MeshPart part;
    Vec3 min, max;
  };
  // Parts are given as shape, size, offset, rotation and material. The 9 in the plane's height and
  // in the quad's depth must be ignored. The capsule's length of 3 turns from y to x, giving 1.5
  // to each side, and a size of -2 must give the same ordered bounds as 2.
  const Case cases[] = {
      {"box", {MeshShape::Box, {2, 1, 4}, {0, 0, 0}, math::Identity(), 0}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {"moved sphere",
       {MeshShape::Sphere, {1, 1, 1}, {0, 2, 0}, math::Identity(), 0},
       {-0.5f, 1.5f, -0.5f},
       {0.5f, 2.5f, 0.5f}},
      {"plane is flat", {MeshShape::Plane, {4, 9, 2}, {0, 0, 0}, math::Identity(), 0}, {-2, 0, -1}, {2, 0, 1}},
      {"quad is flat", {MeshShape::Quad, {2, 2, 9}, {0, 0, 0}, math::Identity(), 0}, {-1, -1, 0}, {1, 1, 0}},
      {"capsule lying down",
       {MeshShape::Capsule, {1, 3, 1}, {0, 0, 0}, math::Euler(0, 0, 90), 0},
       {-1.5f, -0.5f, -0.5f},
       {1.5f, 0.5f, 0.5f}},
      {"negative size", {MeshShape::Box, {-2, 2, 2}, {0, 0, 0}, math::Identity(), 0}, {-1, -1, -1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m;
    m.parts = {c.part};
    ExpectNear(m.bounds().min, c.min);
    ExpectNear(m.bounds().max, c.max);
  }
  // A mesh without parts has bounds of zero, not an inverted or endless box.
  ExpectNear(Mesh().bounds().max, Vec3(0));
}

TEST_F(RenderModelTest, RendererSwapsMaterialsWithoutTouchingTheAssets) {
  const Material& vanilla = MakeMaterial("Vanilla", R"({"color": "#FFF0C0"})");
  const Material& chocolate = MakeMaterial("Chocolate", R"({"color": "#603010"})");
  const Material& cloth = MakeMaterial("Cloth", R"({"color": "#2040FF"})");
  store->Create<Mesh>("Scoop").parts = {MeshPart{}};

  auto& r = Build<MeshRenderer>("MeshRenderer",
                                R"({"mesh": "Scoop", "materials": ["Vanilla", "Cloth"], "castShadows": false})");
  EXPECT_EQ(r.mesh(), store->Find<Mesh>("Scoop"));
  // The names are resolved to the store's own assets, in slot order, and compared by address.
  EXPECT_EQ(r.materials(), (std::vector<const Material*>{&vanilla, &cloth}));
  EXPECT_FALSE(r.castShadows());

  // Only the first slot changes. The cloth in the second stays, and so does the colour of the
  // Vanilla asset that was swapped out.
  r.SetMaterial(&chocolate);  // a piece takes the colour of its record
  EXPECT_EQ(r.material(), &chocolate);
  EXPECT_EQ(r.materials()[1], &cloth);
  EXPECT_EQ(vanilla.color, (Color{1, 240 / 255.0f, 192 / 255.0f, 1}));

  // A customer's cloth: the second slot is replaced, the first stays.
  std::vector<const Material*> body = r.materials();
  // This edits a copy of the list; the renderer sees the change only through SetMaterials.
  body[1] = &vanilla;
  r.SetMaterials(body);
  EXPECT_EQ(r.materials(), (std::vector<const Material*>{&chocolate, &vanilla}));

  MeshRenderer& empty = world.CreateObject("empty").AddComponent<MeshRenderer>();
  EXPECT_EQ(empty.material(), nullptr);
  // With no slots yet, setting the material creates the first one.
  empty.SetMaterial(&cloth);
  EXPECT_EQ(empty.materials(), (std::vector<const Material*>{&cloth}));
}

TEST_F(RenderModelTest, MaterialInstanceChangesOneRendererOnly) {
  const Material& mint = MakeMaterial("Mint", R"({"color": "#80FFC0"})");
  auto& a = world.CreateObject("a").AddComponent<MeshRenderer>();
  auto& b = world.CreateObject("b").AddComponent<MeshRenderer>();
  a.SetMaterial(&mint);
  b.SetMaterial(&mint);

  // The first call puts a private copy in the slot, so the change of colour reaches neither the
  // shared asset nor the other renderer. The copy keeps the asset's name.
  Material& own = a.materialInstance();
  own.color = Color{1, 0, 0, 1};           // a colour tween on one piece
  EXPECT_EQ(&a.materialInstance(), &own);  // the same copy on later calls
  EXPECT_EQ(a.material(), &own);
  EXPECT_EQ(own.assetName(), "Mint");
  EXPECT_EQ(mint.color, (Color{128 / 255.0f, 1, 192 / 255.0f, 1}));
  EXPECT_EQ(b.material(), &mint);

  a.SetMaterial(&mint);  // back to the shared one; a new copy starts from it again
  // The new copy has Mint's colour, not the red given to the earlier one.
  EXPECT_EQ(a.materialInstance().color, mint.color);
  EXPECT_EQ(own.color, (Color{1, 0, 0, 1}));  // the old copy stays valid for whoever holds it

  MeshRenderer& bare = world.CreateObject("bare").AddComponent<MeshRenderer>();
  // Asking for slot 1 of a renderer without materials grows the list to two slots, and with
  // nothing to copy the instance is plain white.
  EXPECT_EQ(bare.materialInstance(1).color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(bare.materials().size(), 2u);
}

TEST_F(RenderModelTest, PartsPickTheirMaterialByIndexOrTheLast) {
  const Material& cone = MakeMaterial("Waffle", "{}");
  const Material& scoop = MakeMaterial("Lemon", "{}");
  auto& r = world.CreateObject("r").AddComponent<MeshRenderer>();
  MeshPart part;
  EXPECT_EQ(r.MaterialFor(part), nullptr);
  r.SetMaterials({&cone, &scoop});
  // With two slots, index 5 is past the end and takes the last, while -1 takes the first. Without
  // any slots the answer is null, as checked above.
  for (auto [index, want] : {std::pair{0, &cone}, {1, &scoop}, {5, &scoop}, {-1, &cone}}) {
    part.material = index;
    EXPECT_EQ(r.MaterialFor(part), want) << index;
  }
}

TEST_F(RenderModelTest, LightShinesAlongItsForwardAxis) {
  auto& l = Build<Light>("Light", R"({"color": "#FFEEDD", "intensity": 1.5, "shadows": false})");
  // A turn of 90 degrees about x tips the forward axis straight down.
  l.transform().SetEulerAngles(Vec3(90, 0, 0));
  ExpectNear(l.direction(), Vec3(0, -1, 0));
  EXPECT_FLOAT_EQ(l.intensity, 1.5f);
  EXPECT_FALSE(l.shadows);
}

TEST_F(RenderModelTest, FogFollowsTheSceneSettingsAndRunTimeChanges) {
  RenderSettings& rs = world.Service<RenderSettings>();
  SceneSettings& scene = world.Service<SceneSettings>();
  EXPECT_FALSE(rs.fog());  // a scene without fog settings

  auto load = [&scene] {  // what building the level scene does with its settings block
    SceneSettings::Value color;
    color.kind = SceneSettings::Value::Kind::Text;
    color.text = "#808080";
    SceneSettings::Value density;
    // The density sets only its number and leaves the kind at its default, while the colour has to
    // be marked as text.
    density.number = 0.05;
    scene.Reset("Level", {{"fogColor", color}, {"fogDensity", density}});
  };
  load();
  EXPECT_TRUE(rs.fog());  // on because the scene gives a fog colour
  EXPECT_FLOAT_EQ(rs.fogDensity(), 0.05f);
  // The scene names no fog mode, so this is the default.
  EXPECT_EQ(rs.environment().fogMode, FogMode::ExponentialSquared);

  Color tint;
  ASSERT_TRUE(math::ParseHtmlColor("#D497FF", tint));
  // A value set at run time takes the place of the scene's and shows in environment() too, until
  // the scene settings are reset.
  rs.SetFogColor(tint);  // the level's fog tint on its first frame
  EXPECT_EQ(rs.fogColor(), tint);
  EXPECT_EQ(rs.environment().fogColor, tint);
  rs.SetFog(false);
  EXPECT_FALSE(rs.environment().fog);

  load();  // the scene loaded again starts from its own values
  // The reset drops both run-time changes: the tint gives way to the scene's grey, 0x80 or 128 of
  // 255, and fog is on again despite SetFog(false).
  EXPECT_EQ(rs.fogColor(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  EXPECT_TRUE(rs.fog());

  scene.SetString("fogMode", "foggy");
  EXPECT_EQ(rs.environment().fogMode, FogMode::ExponentialSquared);
  // The result is not needed. This second read with the same unknown mode shows that the complaint
  // is logged once, not on each read.
  rs.environment();
  int lines = 0;
  for (const std::string& l : Log::Lines()) lines += l.find("fogMode \"foggy\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  scene.SetString("fogMode", "linear");
  // A later valid mode is picked up, so the fallback does not stick after an unknown one.
  EXPECT_EQ(rs.environment().fogMode, FogMode::Linear);
}

}  // namespace
}  // namespace sundae::test
