// Scenes from content: registered in build order, built by name or index with their settings.
#include <gtest/gtest.h>

#include "platform/content/ContentLoader.h"
#include "platform/content/SceneSettings.h"
#include "tests/platform/ContentTestTypes.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

// SetUp writes a folder with two scenes and one template and loads it, which registers the scenes
// without entering one; each test then loads scenes itself. World::LoadScene is followed by a
// frame before its result is read, while LoadSceneImmediately is read at once. Scene settings live
// in a SceneSettings service of the world, which is filled anew for each scene loaded.
class ContentSceneTest : public WorldTest {
 protected:
  TempContentDir dir;
  void SetUp() override {
    // The position in this list is the build index: Level is 0 and Shop is 1.
    dir.Write("scenes.json", R"({"buildOrder": ["Level", "Shop"]})");
    dir.Write("templates/Track/Finish.json",
              R"({"name": "Finish", "components": [{"type": "ContentTestPeer", "settings": {"m_value": 5}}]})");
    dir.Write("scenes/Level.json", R"({
      "settings": {"fogColor": "#D497FF", "exposure": 1.5, "night": false, "sun": [0, 1, 0], "sky": "blue"},
      "objects": [
        {"name": "Controller", "components": [{"type": "ContentTestProbe",
          "settings": {"m_target": "Track/Runner", "m_peer": "Finish"}}]},
        {"name": "Track", "children": [{"name": "Runner"}]},
        {"template": "Track/Finish", "position": [0, 1, 20]}
      ]})");
    // This scene has no settings block, which lets a test see that those of Level do not stay
    // behind.
    dir.Write("scenes/Shop.json", R"({"objects": [{"name": "ShopController"}]})");
    ContentReport r = ContentLoader::Load(world, dir.path());
    for (auto& f : r.faults()) ADD_FAILURE() << f.ToString();
    EXPECT_EQ(r.sceneCount, 2u);
  }
};

TEST_F(ContentSceneTest, ScenesLoadByNameAndByBuildIndex) {
  EXPECT_TRUE(world.HasScene("Level"));
  EXPECT_TRUE(world.HasScene("Shop"));

  world.LoadScene(1);
  Frames(1);
  EXPECT_EQ(world.activeSceneName(), "Shop");
  EXPECT_NE(world.FindObjectByName("ShopController"), nullptr);

  // Loading Level removes the objects of Shop, as the lookups after the next frame show.
  world.LoadScene("Level");
  Frames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_EQ(world.FindObjectByName("ShopController"), nullptr);
  ASSERT_NE(world.FindObjectByName("Controller"), nullptr);
  EXPECT_EQ(world.FindObjectByName("Finish")->transform().position(), Vec3(0, 1, 20));
}

TEST_F(ContentSceneTest, SceneReferencesSpanRootsAndResolveBeforeAwake) {
  world.LoadSceneImmediately("Level");
  auto probe = world.FindObjectOfType<ContentTestProbe>();
  ASSERT_TRUE(probe);
  // A path in a scene begins with the name of a root object, here "Track/Runner", because a scene
  // has no single root to start from.
  EXPECT_EQ(probe->m_target.Get(), world.FindObjectByName("Runner"));
  EXPECT_TRUE(probe->targetSetInAwake);
  EXPECT_EQ(probe->peerValueInAwake, 5);  // the peer of a later root, inside a template instance
}

TEST_F(ContentSceneTest, SettingsBlockFollowsTheLoadedScene) {
  world.LoadSceneImmediately("Level");
  // The reference is kept across the scene loads below, so the service must stay the same object
  // and change only its contents.
  const SceneSettings& s = world.Service<SceneSettings>();
  EXPECT_EQ(s.sceneName(), "Level");
  Color fog;
  ASSERT_TRUE(s.GetColor("fogColor", fog));
  // The colour is #D497FF, so red is hex D4, or 212 / 255, about 0.83.
  EXPECT_NEAR(fog.r, 0xD4 / 255.0f, 1e-6f);
  EXPECT_NEAR(fog.b, 1.0f, 1e-6f);
  float exposure = 0;
  EXPECT_TRUE(s.GetFloat("exposure", exposure));
  EXPECT_FLOAT_EQ(exposure, 1.5f);
  bool night = true;
  EXPECT_TRUE(s.GetBool("night", night));
  EXPECT_FALSE(night);
  Vec3 sun;
  EXPECT_TRUE(s.GetVec3("sun", sun));
  EXPECT_EQ(sun, Vec3(0, 1, 0));
  std::string sky;
  EXPECT_FALSE(s.GetFloat("sky", exposure));  // a wrong kind leaves the value alone
  EXPECT_FLOAT_EQ(exposure, 1.5f);
  EXPECT_TRUE(s.GetString("sky", sky));

  // A change holds for the rest of the scene; the next load brings the file's block back.
  world.Service<SceneSettings>().SetColor("fogColor", Color{0, 1, 0, 1});
  ASSERT_TRUE(s.GetColor("fogColor", fog));
  EXPECT_EQ(fog, (Color{0, 1, 0, 1}));
  world.LoadSceneImmediately("Shop");
  EXPECT_FALSE(s.Has("fogColor"));
  world.LoadSceneImmediately("Level");
  ASSERT_TRUE(s.GetColor("fogColor", fog));
  // Green was set to 1 above, so 151 / 255, about 0.59, shows that the value comes from the file
  // again.
  EXPECT_NEAR(fog.g, 0x97 / 255.0f, 1e-6f);
}

}  // namespace
}  // namespace sundae::test
