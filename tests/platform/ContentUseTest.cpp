// Which content files a world's objects came from: a template's own file and those of the
// templates inside it, the assets its settings name and what those name in turn, the scene's
// file; a catalog label's records for the whole run; and a root's files only while it lives.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/CatalogLoader.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentUse.h"
#include "platform/content/Template.h"

namespace sundae::test {
namespace {

class ContentUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Vanilla names Mint; Lemon is named by nothing that is built.
    dir.Write("assets/sweets.json", R"({"assets": [
      {"name": "Vanilla", "kind": "ContentTestRecord", "settings": {"m_next": "Mint"}}]})");
    dir.Write("assets/more/mint.json", R"({"assets": [{"name": "Mint", "kind": "ContentTestRecord"}]})");
    dir.Write("assets/lemon.json",
              R"({"assets": [{"name": "Lemon", "kind": "ContentTestRecord", "labels": ["Sours"]}]})");
    dir.Write("templates/Box.json", R"({"name": "Box"})");
    dir.Write("templates/Crate.json", R"({"name": "Crate",
      "components": [{"type": "ContentTestProbe", "settings": {"m_record": "Vanilla"}}],
      "children": [{"template": "Box", "name": "Inner"}]})");
    dir.Write("templates/Unused.json", R"({"name": "Unused"})");
    dir.Write("scenes.json", R"({"buildOrder": ["Main"]})");
    dir.Write("scenes/Main.json", R"({"objects": [{"name": "Ground"}]})");
    world.Service<ContentUse>();
    const ContentReport report = ContentLoader::Load(world, dir.path());
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
  }
  const ContentUse& use() { return world.Service<ContentUse>(); }

  TempContentDir dir;
  World world;
};

TEST_F(ContentUseTest, AnInstanceUsesItsTemplatesTheAssetsItNamesAndWhatTheyName) {
  world.LoadSceneImmediately("Main");
  GameObject& crate = Instantiate(world, *LoadTemplate(world, "Crate"));
  const std::set<std::string> used = use().FilesInUse();
  for (const char* file : {"scenes/Main.json", "templates/Crate.json", "templates/Box.json", "assets/sweets.json",
                           "assets/more/mint.json"})
    EXPECT_TRUE(used.count(file)) << file;
  for (const char* file : {"templates/Unused.json", "assets/lemon.json"}) EXPECT_FALSE(used.count(file)) << file;
  // Files that shape the whole run count whatever is built.
  EXPECT_TRUE(use().Uses("scenes.json"));
  EXPECT_TRUE(use().Uses("settings/physics.json"));

  world.Destroy(&crate);
  world.Step(0);
  EXPECT_FALSE(use().Uses("templates/Crate.json")) << "its instance has left the world";
  EXPECT_FALSE(use().Uses("assets/more/mint.json"));
  EXPECT_TRUE(use().Uses("scenes/Main.json"));
}

TEST_F(ContentUseTest, ACatalogLabelsRecordsServeTheWholeRun) {
  world.LoadSceneImmediately("Main");
  EXPECT_FALSE(use().Uses("assets/lemon.json"));
  world.Service<CatalogLoader>().LoadByLabel("Sours", [](bool, const std::vector<const Asset*>&) {});
  world.Step(1.0f / 60);
  EXPECT_TRUE(use().Uses("assets/lemon.json"));
}

TEST_F(ContentUseTest, AWorldWithoutTheServiceNotesNothing) {
  World plain;
  ContentLoader::Load(plain, dir.path());
  Instantiate(plain, *LoadTemplate(plain, "Crate"));
  EXPECT_EQ(plain.FindService<ContentUse>(), nullptr);
}

}  // namespace
}  // namespace sundae::test
