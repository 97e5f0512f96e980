// Loading asset records and templates from a content folder, and building templates.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "tests/platform/ContentTestTypes.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

// These tests write a content folder, load it into the fixture's World and read the results back
// through that world's AssetStore or by instantiating templates. Load must come after the files
// are written and before any lookup, and it turns each fault into a test failure, so the tests
// here work on content that passes the check. The two static helpers fetch components and child
// objects and throw when one is missing. Much of what is tested is order: references are resolved
// and settings applied before Awake runs.
class ContentLoadTest : public WorldTest {
 protected:
  TempContentDir dir;
  // The store belongs to the fixture's world, so it is the same one that Load fills and
  // LoadTemplate reads.
  AssetStore& store() { return world.Service<AssetStore>(); }
  ContentReport Load() {
    ContentReport r = ContentLoader::Load(world, dir.path());
    // Faults are added as failures without stopping, so a mistake in a test's own JSON is named in
    // the output beside whatever fails because of it.
    for (auto& f : r.faults()) ADD_FAILURE() << f.ToString();
    return r;
  }
  template <class T>
  static T& On(GameObject& obj) {
    // The result is checked before it is dereferenced. The helper returns a reference and so
    // cannot use the ASSERT macros, which need a void function; an exception fails the test
    // instead.
    auto r = obj.GetComponent<T>();
    if (!r.Get()) throw std::runtime_error("missing component on " + obj.name());
    return *r.Get();
  }
  // The path starts below the given object and leaves out its name: "Slots/B" from the root of
  // Kit, not "Kit/Slots/B".
  static GameObject& Child(GameObject& obj, const std::string& path) {
    Transform* t = obj.transform().Find(path);
    if (!t) throw std::runtime_error("no child " + path);
    return *t->gameObject();
  }
};

TEST_F(ContentLoadTest, RecordsLoadWithSettingsLabelsAndReferencesAcrossFiles) {
  // Written first although it sorts after assets/a.json, so the order checked below cannot come
  // from the order of writing.
  dir.Write("assets/b/more.json", R"({"assets": [
    {"name": "Mint", "kind": "ContentTestRecord", "labels": ["Sweets"], "settings": {"m_title": "Mint", "m_weight": 3}}
  ]})");
  // Vanilla refers to Mint, which is in a file read later. References can therefore be resolved
  // only once the records of all files exist.
  dir.Write("assets/a.json", R"({"assets": [
    {"name": "Vanilla", "kind": "ContentTestRecord", "labels": ["Sweets", "Shop"],
     "settings": {"m_title": "Plain", "m_next": "Mint"}},
    {"name": "Switch", "kind": "ContentTestOtherRecord", "labels": ["Shop"], "settings": {"m_on": true}}
  ]})");
  ContentReport r = Load();
  EXPECT_EQ(r.assetCount, 3u);

  auto* vanilla = store().Find<ContentTestRecord>("Vanilla");
  auto* mint = store().Find<ContentTestRecord>("Mint");
  ASSERT_TRUE(vanilla && mint);
  EXPECT_EQ(vanilla->assetName(), "Vanilla");
  EXPECT_EQ(vanilla->m_title, "Plain");
  EXPECT_EQ(vanilla->m_next, mint);  // a record of a later file
  EXPECT_EQ(mint->m_weight, 3);
  EXPECT_TRUE(store().Find<ContentTestOtherRecord>("Switch")->m_on);
  // Labels list records in content order: files sorted by path, records in file order.
  const auto& sweets = store().WithLabel("Sweets");
  ASSERT_EQ(sweets.size(), 2u);
  EXPECT_EQ(sweets[0], vanilla);
  EXPECT_EQ(sweets[1], mint);
  // A label can group records of different kinds: Shop holds a ContentTestRecord and a
  // ContentTestOtherRecord.
  EXPECT_EQ(store().WithLabel("Shop").size(), 2u);
}

TEST_F(ContentLoadTest, TemplatesAreAssetsNamedByResourcePath) {
  // The resource path is the file path without "templates/" and ".json". The root object's name,
  // Chunk, plays no part in it.
  dir.Write("templates/HolderChunks/Icecreams/3.json", R"({"name": "Chunk"})");
  dir.Write("assets/records.json", R"({"assets": [
    {"name": "Vanilla", "kind": "ContentTestRecord"}]})");
  ContentReport r = Load();
  EXPECT_EQ(r.templateCount, 1u);
  EXPECT_EQ(r.assetCount, 1u);

  const Template* t = LoadTemplate(world, "HolderChunks/Icecreams/3");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->resourcePath(), "HolderChunks/Icecreams/3");
  EXPECT_EQ(t->file(), "templates/HolderChunks/Icecreams/3.json");
  EXPECT_EQ(store().Find<Template>("HolderChunks/Icecreams/3"), t);

  // Cleared so that the message found below comes from the failed lookup and not from loading.
  Log::Clear();
  // A missing template gives null and a log line with the path asked for, not an exception, so
  // callers have to test the pointer.
  EXPECT_EQ(LoadTemplate(world, "HolderChunks/Icecreams/11"), nullptr);
  EXPECT_TRUE(Log::Contains("HolderChunks/Icecreams/11"));
  EXPECT_EQ(LoadTemplate(world, "Vanilla"), nullptr);  // an asset, but not a template
}

TEST_F(ContentLoadTest, InstantiateBuildsTheTreeAndResolvesEverythingBeforeAwake) {
  dir.Write("assets/records.json", R"({"assets": [{"name": "Vanilla", "kind": "ContentTestRecord"}]})");
  dir.Write("templates/Pieces/Empty.json", R"({"name": "Empty"})");
  // The probe comes first in creation order; the peer it reads is built after it.
  dir.Write("templates/Kit.json", R"({
    "name": "Kit", "layer": 6, "tag": "Piece", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "ContentTestProbe", "settings": {
      "m_flag": true, "m_count": 7, "m_speed": 2.5, "m_label": "hi", "m_offset": [1, 0, -1], "m_turn": [0, 180, 0],
      "m_tint": "#FF000080", "m_mode": 2, "m_target": "Slots/B", "m_peer": "Deep/Peer",
      "m_record": "Vanilla", "m_prefab": "Pieces/Empty",
      "m_slots": ["Slots/A", "Slots/B", "."],
      "m_rows": [{"level": 1, "data": "Vanilla"}, {"level": 4, "data": null}]}}],
    "children": [
      {"name": "Slots", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 1]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "ContentTestPeer"}]},
      {"name": "Deep", "children": [{"name": "Peer", "components": [{"type": "ContentTestPeer", "settings": {"m_value": 42}}]}]}
    ]})");
  Load();
  const Template* kit = LoadTemplate(world, "Kit");
  ASSERT_NE(kit, nullptr);

  // The counter is static and outlives a test, so without this reset the order numbers 0 and 1
  // expected below would depend on which tests ran before.
  ContentTestPeer::awakeCounter = 0;
  GameObject& root = Instantiate(*kit);
  EXPECT_EQ(root.name(), "Kit");
  EXPECT_EQ(root.layer(), 6);
  EXPECT_EQ(root.tag(), "Piece");
  EXPECT_EQ(root.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(root.transform().localScale(), Vec3(2, 2, 2));
  // Compared with a tolerance, as angles pick up rounding when they are turned into a rotation and
  // back.
  EXPECT_NEAR(root.transform().localEulerAngles().y, 90.0f, 1e-3f);

  auto& probe = On<ContentTestProbe>(root);
  EXPECT_TRUE(probe.m_flag);
  EXPECT_EQ(probe.m_count, 7);
  EXPECT_FLOAT_EQ(probe.m_speed, 2.5f);
  EXPECT_EQ(probe.m_label, "hi");
  EXPECT_EQ(probe.m_offset, Vec3(1, 0, -1));
  EXPECT_NEAR(math::ToEuler(probe.m_turn).y, 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(probe.m_tint.r, 1.0f);
  // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about 0.502,
  // so an exact half would fail.
  EXPECT_NEAR(probe.m_tint.a, 128 / 255.0f, 1e-6f);
  // The file gives the enum as its number, 2.
  EXPECT_EQ(probe.m_mode, ContentTestProbe::Mode::Fast);
  EXPECT_EQ(probe.m_target.Get(), &Child(root, "Slots/B"));
  // The setting names an object, and the type of the field decides which component is taken from
  // it.
  EXPECT_EQ(probe.m_peer.Get(), &On<ContentTestPeer>(Child(root, "Deep/Peer")));
  EXPECT_EQ(probe.m_record, store().Find<ContentTestRecord>("Vanilla"));
  EXPECT_EQ(probe.m_prefab, LoadTemplate(world, "Pieces/Empty"));
  ASSERT_EQ(probe.m_slots.size(), 3u);
  EXPECT_EQ(probe.m_slots[0].Get(), &Child(root, "Slots/A"));
  // A single dot means the root of the file in which the path is written.
  EXPECT_EQ(probe.m_slots[2].Get(), &root);
  ASSERT_EQ(probe.m_rows.size(), 2u);
  EXPECT_EQ(probe.m_rows[0].level, 1);
  EXPECT_EQ(probe.m_rows[0].data, probe.m_record);
  EXPECT_EQ(probe.m_rows[1].level, 4);
  // An explicit null is accepted as an empty reference and is not reported as a missing asset.
  EXPECT_EQ(probe.m_rows[1].data, nullptr);

  // Awake ran once the tree was complete: the probe saw its target and the later peer's value.
  EXPECT_TRUE(probe.awoken);
  EXPECT_TRUE(probe.targetSetInAwake);
  // The peer is built after the probe, so 42 can be seen here only if all settings are applied
  // before the first Awake.
  EXPECT_EQ(probe.peerValueInAwake, 42);
  EXPECT_EQ(probe.awakeOrder, 0);
  // The probe and the peers share one counter. Hidden comes before Deep in the file, but takes no
  // number because it does not awake, so this peer is second.
  EXPECT_EQ(On<ContentTestPeer>(Child(root, "Deep/Peer")).awakeOrder, 1);
  // An inactive object is built but does not awake.
  EXPECT_FALSE(Child(root, "Hidden").activeSelf());
  EXPECT_EQ(On<ContentTestPeer>(Child(root, "Hidden")).awakeOrder, -1);
}

TEST_F(ContentLoadTest, InstantiatePlacesTheRootByWorldPoseOrKeepsItsLocalPose) {
  dir.Write("templates/Piece.json",
            R"({"name": "Piece", "position": [0, 5, 0], "rotation": [0, 0, 30], "scale": [3, 3, 3]})");
  Load();
  const Template& piece = *LoadTemplate(world, "Piece");
  GameObject& slot = world.CreateObject("Slot");
  // The slot is moved and turned so that world and local poses differ. Were the position below
  // taken as local, x would come out above 6 instead of 1.
  slot.transform().SetPosition(Vec3(10, 0, 0));
  slot.transform().SetEulerAngles(Vec3(0, 90, 0));

  // The given pose is a world pose even though there is a parent. It replaces the template's own
  // position and its turn of 30 degrees, while the scale still comes from the file.
  GameObject& placed = Instantiate(piece, &slot.transform(), Vec3(1, 2, 3), math::Identity());
  EXPECT_EQ(placed.transform().parent(), &slot.transform());
  const Vec3 p = placed.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(glm::length(glm::eulerAngles(placed.transform().rotation())), 0, 1e-4f);
  EXPECT_EQ(placed.transform().localScale(), Vec3(3, 3, 3));

  // Without a pose, the position and rotation in the file are kept as local values under the
  // parent.
  GameObject& local = Instantiate(piece, &slot.transform());
  EXPECT_EQ(local.transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_NEAR(local.transform().localEulerAngles().z, 30, 1e-3f);

  GameObject& rootLevel = Instantiate(piece);  // a scene root of the template's world
  EXPECT_EQ(rootLevel.transform().parent(), nullptr);
  EXPECT_EQ(&rootLevel.world(), &world);
}

TEST_F(ContentLoadTest, NestedInstancesTakeOverridesAndAdditions) {
  // The root is called ScoopHolder, unlike the file, so the test can tell an object's name from
  // its resource path.
  dir.Write("templates/Holders/Scoop.json", R"({
    "name": "ScoopHolder",
    "components": [{"type": "ContentTestProbe", "settings": {"m_count": 1, "m_label": "inner", "m_target": "Slots/S1"}}],
    "children": [{"name": "Slots", "children": [{"name": "S1"}, {"name": "S2"}]}]})");
  // Left is changed in every way an instance allows: settings overridden on its root, an inner
  // object switched off, and a component and a child added. The second instance is left plain, to
  // show that none of this reaches the template.
  dir.Write("templates/Chunk.json", R"({
    "name": "Chunk",
    "components": [{"type": "ContentTestProbe", "settings": {"m_target": "Left/Slots/S2", "m_peer": "Left"}}],
    "children": [
      {"template": "Holders/Scoop", "name": "Left", "position": [-1, 0, 2],
       "overrides": [{"component": "ContentTestProbe", "settings": {"m_count": 5, "m_slots": ["Left/Marker", "Left/Slots/S1"]}},
                     {"path": "Slots/S2", "active": false}],
       "components": [{"type": "ContentTestPeer", "settings": {"m_value": 9}}],
       "children": [{"name": "Marker"}]},
      {"template": "Holders/Scoop", "position": [1, 0, 2]}
    ]})");
  Load();
  ContentTestPeer::awakeCounter = 0;
  GameObject& chunk = Instantiate(*LoadTemplate(world, "Chunk"));

  GameObject& left = Child(chunk, "Left");
  EXPECT_EQ(left.transform().localPosition(), Vec3(-1, 0, 2));
  auto& leftProbe = On<ContentTestProbe>(left);
  // An override replaces just the fields it names: m_count goes from 1 to 5, while m_label, not
  // named, keeps its value.
  EXPECT_EQ(leftProbe.m_count, 5);                                // overridden
  EXPECT_EQ(leftProbe.m_label, "inner");                          // kept from the template
  EXPECT_EQ(leftProbe.m_target.Get(), &Child(left, "Slots/S1"));  // resolved inside the instance
  ASSERT_EQ(leftProbe.m_slots.size(), 2u);                        // override paths are paths of the chunk file
  // Marker is added by the same instance whose override refers to it, so additions must exist
  // before override paths are resolved.
  EXPECT_EQ(leftProbe.m_slots[0].Get(), &Child(chunk, "Left/Marker"));
  EXPECT_EQ(leftProbe.m_slots[1].Get(), &Child(left, "Slots/S1"));
  EXPECT_FALSE(Child(left, "Slots/S2").activeSelf());
  EXPECT_EQ(On<ContentTestPeer>(left).m_value, 9);

  // The unnamed instance keeps its template root's name and its own settings.
  Transform* second = nullptr;
  // The unnamed instance has to be found by the name of its template's root; Left was renamed and
  // does not match.
  for (Transform* c : chunk.transform().children())
    if (c->gameObject()->name() == "ScoopHolder") second = c;
  ASSERT_NE(second, nullptr);
  // Still 1 after Left was set to 5, so overrides belong to one instance and are not written back
  // to the shared template.
  EXPECT_EQ(On<ContentTestProbe>(*second->gameObject()).m_count, 1);
  EXPECT_TRUE(second->Find("Slots/S2")->gameObject()->activeSelf());

  // The chunk's probe reaches into the instance.
  auto& chunkProbe = On<ContentTestProbe>(chunk);
  EXPECT_EQ(chunkProbe.m_target.Get(), &Child(chunk, "Left/Slots/S2"));
  EXPECT_EQ(chunkProbe.peerValueInAwake, 9);  // the added peer had its settings before Awake
}

TEST_F(ContentLoadTest, AnOpenBuildScopeHoldsAwakeUntilItCloses) {
  dir.Write("templates/Piece.json", R"({"name": "Piece", "components": [{"type": "ContentTestProbe"}]})");
  Load();
  // Needs a matching EndBuild; until then, objects built in this world do not awake.
  world.BeginBuild();
  GameObject& piece = Instantiate(*LoadTemplate(world, "Piece"));
  // Instantiate has returned, yet Awake has not run. Code inside such a scope must not count on
  // anything a component sets up in Awake.
  EXPECT_FALSE(On<ContentTestProbe>(piece).awoken);
  world.EndBuild();
  EXPECT_TRUE(On<ContentTestProbe>(piece).awoken);
}

TEST_F(ContentLoadTest, DisabledComponentsStayDisabled) {
  dir.Write("templates/Piece.json",
            R"({"name": "Piece", "components": [{"type": "ContentTestPeer", "enabled": false}]})");
  Load();
  GameObject& piece = Instantiate(*LoadTemplate(world, "Piece"));
  EXPECT_FALSE(On<ContentTestPeer>(piece).enabled());
  // Unlike the peer on an inactive object, which keeps -1, a disabled component on an active
  // object does get its Awake.
  EXPECT_EQ(On<ContentTestPeer>(piece).awakeOrder >= 0, true);  // awoken, but not enabled
}

TEST_F(ContentLoadTest, TemplatesAndRecordsCanBeAddedFromText) {
  // Both calls below add to this one report, so it is checked once at the end.
  ContentReport report;
  const Template* t = ContentLoader::AddTemplate(store(), "Pieces/Cone", R"({"name": "Cone"})", report);
  // The record may be called Cone as well: the template is known as "Pieces/Cone", and Cone is
  // only the name of its root object.
  ContentLoader::AddAssets(
      store(), R"({"assets": [{"name": "Cone", "kind": "ContentTestRecord", "settings": {"m_weight": 2}}]})", report);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Instantiate(*t).name(), "Cone");
  EXPECT_EQ(store().Find<ContentTestRecord>("Cone")->m_weight, 2);
  // The text after the check is evaluated only when it fails, so the first fault is not read from
  // an empty list.
  EXPECT_TRUE(report.ok()) << report.faults().front().ToString();
}

}  // namespace
}  // namespace sundae::test
