// The designer's loop in the window (`--watch`): a chunk edited on disk comes back moved in the
// same level (same level number, order, customer and track), through inotify and through the
// polling fallback; a broken edit leaves the game running on the content it had, with the
// checker's line across the top until a good edit; an edit the running scene does not use
// restarts nothing until the next scene, and the shop comes back as the shop. Every wait is
// for a state the game reaches; the frame counts are only a safety net.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/RunCarry.h"
#include "data/Scenes.h"
#include "flow/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "render/NoticePanel.h"
#include "render/Renderer.h"
#include "shop/ShopController.h"
#include "window/ContentReload.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChunk = "HolderChunks/Icecreams/3";
constexpr const char* kChunkFile = "templates/HolderChunks/Icecreams/3.json";
constexpr int kSafetyFrames = 3000;

// The level as it opened: what a replay must bring back.
struct LevelState {
  int level = 0;
  std::vector<std::string> order;
  std::vector<std::string> chunks;
  int customer = -1;
  int cloth = -1;
  bool operator==(const LevelState&) const = default;
};

std::optional<LevelState> OpenedLevel(World& world) {
  Ref<GameController> gc = world.FindObjectOfType<GameController>();
  if (!gc || !gc->dataManager() || gc->currentOrder().empty()) return std::nullopt;
  const DataManager& manager = *gc->dataManager();
  const PlayerData* progress = manager.PlayerData();
  if (!progress || !progress->m_firstTimeLoadFile) return std::nullopt;
  LevelState s;
  s.level = progress->Level();
  for (const IData* r : gc->currentOrder()) s.order.push_back(r ? r->assetName() : "");
  s.chunks = gc->dataManager()->LevelChunksIndexes();
  s.customer = manager.CustomerIndex();
  s.cloth = manager.CustomerCloth();
  return s;
}

// The obstacle (layer 12) of the level's last chunk, the chosen one.
std::optional<Vec3> ObstacleOfTheLastChunk(World& world, const LevelState& level) {
  const float start = 5.725f * static_cast<float>(level.chunks.size() - 1);
  std::optional<Vec3> found;
  world.ForEachObject([&](GameObject& o) {
    const Vec3 at = o.transform().position();
    if (o.layer() == 12 && at.z >= start - 1e-3f && at.z <= start + 5.725f) found = at;
  });
  return found;
}

class ContentReloadTest : public ::testing::TestWithParam<bool> {
 protected:
  fs::path tmp = fs::temp_directory_path() / ("sundae-reload-" + std::to_string(::getpid()));
  fs::path content = tmp / "content";
  std::unique_ptr<WindowGame> game;

  void SetUp() override {
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    fs::copy(SUNDAE_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    // The chunk the test edits is its own, so the designers' tuning of the shipped one does not
    // move the test's ground.
    std::ofstream(content / kChunkFile, std::ios::trunc) << R"({"name": "Chunk Icecreams 3", "children": [
      {"template": "Level/Floor", "name": "Floor"},
      {"template": "Holders/Icecream", "name": "Holder", "position": [0, 0, 0.5]},
      {"template": "Stations/Props/Barrier", "name": "MiddleBarrier", "position": [0, 0, 2.5], "scale": [0.4, 1, 1]}
    ]})";
    AppOptions app;
    app.contentDir = content.string();
    app.dataDir = (tmp / "data").string();
    app.seed = 5;
    app.chunks = {kChunk};
    WindowOptions window;
    window.watch = true;
    window.watchByPolling = GetParam();
    game = std::make_unique<WindowGame>(app, window);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    ASSERT_NE(game->contentReload(), nullptr);
    ASSERT_TRUE(Until([&] { return OpenedLevel(game->world()).has_value(); })) << "the first level never opened";
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(tmp);
  }

  // Plays frame by frame until `done` (or the safety net).
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < kSafetyFrames && !done(); ++i) game->RunFrames(1);
    return done();
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(content / rel);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces `from` by `to` in the content file, as a designer's editor saves it.
  void Edit(const std::string& rel, const std::string& from, const std::string& to) {
    std::string text = Read(rel);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << rel;
    text.replace(at, from.size(), to);
    std::ofstream(content / rel, std::ios::trunc) << text;
  }
  const ContentReload& reload() const { return *game->contentReload(); }
};

TEST_P(ContentReloadTest, AMovedObstacleMovesInTheSameLevelAfterTheReload) {
  const LevelState before = *OpenedLevel(game->world());
  ASSERT_EQ(before.chunks.back(), kChunk);
  const std::optional<Vec3> was = ObstacleOfTheLastChunk(game->world(), before);
  ASSERT_TRUE(was.has_value());
  const float start = 5.725f * static_cast<float>(before.chunks.size() - 1);
  EXPECT_NEAR(was->z - start, 2.5f, 1e-3f);
  const World* old = &game->world();

  Edit(kChunkFile, R"("position": [0, 0, 2.5])", R"("position": [0.5, 0, 1.75])");
  ASSERT_TRUE(Until([&] { return reload().restarts() == 1; })) << "no reload after the edit";
  EXPECT_NE(&game->world(), old) << "a new world took over";
  EXPECT_TRUE(reload().faults().empty());
  ASSERT_TRUE(Until([&] { return OpenedLevel(game->world()).has_value(); }));
  EXPECT_EQ(*OpenedLevel(game->world()), before) << "the same level, order, customer and track";
  EXPECT_TRUE(game->world().FindObjectOfType<DataManager>()->ReloadLevel()) << "on the replay path";

  const std::optional<Vec3> now = ObstacleOfTheLastChunk(game->world(), before);
  ASSERT_TRUE(now.has_value());
  EXPECT_NEAR(now->x, 0.5f, 1e-3f);
  EXPECT_NEAR(now->z - start, 1.75f, 1e-3f);
  EXPECT_TRUE(game->world().log().Contains("started again on the changed content"));
}

TEST_P(ContentReloadTest, ABrokenEditShowsTheCheckersLineWhileTheGamePlaysOn) {
  World* old = &game->world();
  Edit(kChunkFile, R"("scale": [0.4, 1, 1])", R"("scale": [0.4, "one", 1])");
  ASSERT_TRUE(Until([&] { return !reload().faults().empty(); })) << "the check never failed";
  const std::string& line = reload().faults().front();
  EXPECT_EQ(line.rfind(std::string(kChunkFile) + ": Chunk Icecreams 3/MiddleBarrier: scale: ", 0), 0u) << line;
  const render::NoticePanel& notice = game->renderer().notice();
  EXPECT_TRUE(notice.shown());
  EXPECT_NE(notice.body().find(line), std::string::npos) << notice.body();

  // The game runs on, on the content it had.
  const uint64_t frame = game->world().frameCount();
  game->RunFrames(60);
  EXPECT_EQ(&game->world(), old);
  EXPECT_EQ(game->world().frameCount(), frame + 60);
  EXPECT_EQ(reload().restarts(), 0);
  EXPECT_TRUE(game->world().FindObjectOfType<GameController>());

  // The next good edit clears the faults and reloads.
  Edit(kChunkFile, R"("scale": [0.4, "one", 1])", R"("scale": [0.5, 1, 1])");
  ASSERT_TRUE(Until([&] { return reload().restarts() == 1; }));
  EXPECT_TRUE(reload().faults().empty());
  EXPECT_FALSE(game->renderer().notice().shown());
}

TEST_P(ContentReloadTest, AnEditTheSceneDoesNotUseWaitsForTheNextSceneAndTheShopComesBackAsTheShop) {
  World* old = &game->world();
  // Each edit changes the file's size too, so polling sees it whatever the clock of the file system.
  Edit("templates/Shop/Entry.json", R"("name": "Entry",)", R"("name": "Entry", "tag": "Edited",)");
  ASSERT_TRUE(Until([&] { return reload().checks() == 1; }));
  game->RunFrames(10);
  EXPECT_EQ(reload().restarts(), 0) << "the level uses no shop entry";
  EXPECT_EQ(&game->world(), old);

  // The shop opens: it opens on the new content, with the run's progress and catalogs.
  game->world().LoadScene(Scenes::kShop);
  ASSERT_TRUE(Until([&] { return reload().restarts() == 1; }));
  World& shop = game->world();
  EXPECT_EQ(shop.activeSceneName(), Scenes::kShop);
  EXPECT_TRUE(RunCarry::DataLoaded(shop));
  ASSERT_TRUE(shop.FindObjectOfType<ShopController>());
  ASSERT_FALSE(shop.FindObjectOfType<DataManager>()->ShopDatas().empty());
  auto entryTag = [](World& w) {
    std::optional<std::string> tag;
    w.ForEachObject([&](GameObject& o) {
      if (o.name() == "VanillaScoop" && o.GetComponent<Button>()) tag = o.tag();
    });
    return tag;
  };
  EXPECT_EQ(entryTag(shop), "Edited");

  // In the shop the entries are used: an edit brings the shop back as the shop.
  Edit("templates/Shop/Entry.json", R"("tag": "Edited")", R"("tag": "Edited again")");
  ASSERT_TRUE(Until([&] { return reload().restarts() == 2; }));
  EXPECT_EQ(game->world().activeSceneName(), Scenes::kShop);
  EXPECT_EQ(entryTag(game->world()), "Edited again");
}

INSTANTIATE_TEST_SUITE_P(NotifyAndPoll, ContentReloadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Polling" : "Inotify"; });

}  // namespace
}  // namespace sundae
