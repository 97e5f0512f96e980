// Track layout: chunk paths and positions, the free-list assignment of order kinds, the
// replay path, the finish placement and the fog tint.
#include <algorithm>
#include <map>
#include <set>

#include "LevelFixture.h"
#include "data/LevelBands.h"
#include "data/LevelBandsFile.h"
#include "level/ChunkChoice.h"
#include "level/LevelGenerator.h"
#include "platform/content/ContentReport.h"
#include "platform/render/RenderSettings.h"

namespace sundae::test {
namespace {

struct Chunk {
  std::string path;
  float z;
};

class LevelGeneratorTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Tiny stand-ins for the 16 chunk templates; each root names its own path.
    for (int n = 1; n <= 10; ++n) AddChunk("Icecreams", n);
    for (const char* kind : {"Sauces", "Powders", "Items"})
      for (int n = 1; n <= 2; ++n) AddChunk(kind, n);
    finish = &world.CreateObject("Finish");
    GameObject& obj = world.CreateObject("LevelGenerator");
    generator = &obj.AddComponent<LevelGenerator>();
    generator->SetFinishGirlObject(finish->Self());
    sauceA = &Record<SauceData>("SauceA");
    sauceB = &Record<SauceData>("SauceB");
    powder = &Record<PowderData>("Sprinkles");
    item = &Record<ItemData>("Candy");
    scoop = &Record<IcecreamData>("Vanilla");
    Frames(1);  // first frames (the fog draw) are over before any seeded draw below
  }

  void AddChunk(const std::string& kind, int n) {
    const std::string path = "HolderChunks/" + kind + "/" + std::to_string(n);
    AddTemplate(path, R"({"name": "Chunk:)" + kind + "-" + std::to_string(n) + R"("})");
  }

  void ChartRow(int level, int chunkCount) {
    std::vector<UnlockChart> rows = Manager().UnlockChartData();
    rows.push_back(UnlockChart{nullptr, level, chunkCount, 1});
    Manager().SetUnlockChart(rows);
  }

  // The chunks created, in creation order, with the path their root names.
  std::vector<Chunk> Built() const {
    std::vector<Chunk> out;
    world.ForEachObject([&](GameObject& o) {
      const std::string& n = o.name();
      if (n.rfind("Chunk:", 0) != 0 || o.transform().parent()) return;
      std::string kindNumber = n.substr(6);
      kindNumber[kindNumber.find('-')] = '/';
      out.push_back({"HolderChunks/" + kindNumber, o.transform().position().z});
    });
    return out;
  }
  static int CountKind(const std::vector<std::string>& paths, const std::string& kind) {
    return static_cast<int>(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
      return p.find("/" + kind + "/") != std::string::npos;
    }));
  }
  static bool IsKind(const std::string& path, const std::string& kind) {
    return path.rfind("HolderChunks/" + kind + "/", 0) == 0;
  }

  void Generate(const DataList& order) { generator->GenerateLevel(Manager(), order); }
  void ClearTrack() {
    world.ForEachObject([&](GameObject& o) {
      if (o.name().rfind("Chunk:", 0) == 0 && !o.transform().parent()) world.Destroy(&o);
    });
    Frames(1);
  }

  // Every chunk k stands at z = 5.725 k, the recorded list matches what was built, and the
  // finish stands one step past the last chunk, 2.1 back, at height 1.
  void ExpectPlacedRow() {
    const std::vector<Chunk> built = Built();
    const std::vector<std::string>& recorded = Manager().LevelChunksIndexes();
    ASSERT_EQ(built.size(), recorded.size());
    for (size_t k = 0; k < built.size(); ++k) {
      EXPECT_EQ(built[k].path, recorded[k]) << k;
      EXPECT_NEAR(built[k].z, 5.725f * static_cast<float>(k), 1e-4f) << k;
    }
    const Vec3 at = finish->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-5f);
    EXPECT_NEAR(at.y, 1, 1e-5f);
    EXPECT_NEAR(at.z, 5.725f * static_cast<float>(built.size()) - 2.1f, 1e-4f);
  }

  GameObject* finish = nullptr;
  LevelGenerator* generator = nullptr;
  const SauceData* sauceA = nullptr;
  const SauceData* sauceB = nullptr;
  const PowderData* powder = nullptr;
  const ItemData* item = nullptr;
  const IcecreamData* scoop = nullptr;
};

// A chart row with chunk count 4: 5 or 6 chunks; lead-in and the first main-run chunks are
// plain ice cream; with free list {2, 3} both free places go to the two sauces and the
// powder gets none, with {1, 2, 3} the powder gets the third.
TEST_F(LevelGeneratorTest, ChartRowSetsTheCountAndSaucesTakeFreePlacesFirst) {
  ChartRow(Progress().Level(), 4);
  std::set<int> leadIns;
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    ClearTrack();
    world.random().Seed(seed);
    Generate({powder, sauceA, sauceB});
    ExpectPlacedRow();
    const std::vector<std::string> paths = Manager().LevelChunksIndexes();
    ASSERT_TRUE(paths.size() == 5 || paths.size() == 6);
    const int leadIn = static_cast<int>(paths.size()) - 4;
    leadIns.insert(leadIn);
    for (int k = 0; k < 2 * leadIn; ++k) EXPECT_TRUE(IsKind(paths[k], "Icecreams")) << paths[k];
    EXPECT_EQ(CountKind(paths, "Sauces"), 2);
    EXPECT_EQ(CountKind(paths, "Powders"), leadIn == 2 ? 0 : 1);
    if (leadIn == 2) {
      EXPECT_TRUE(IsKind(paths[4], "Sauces"));
      EXPECT_TRUE(IsKind(paths[5], "Sauces"));
    }
  }
  EXPECT_EQ(leadIns, (std::set<int>{1, 2}));
}

// The kinds are served sauce, powder, topping, scoop whatever their place in the order.
TEST_F(LevelGeneratorTest, KindsAreAssignedSaucePowderToppingScoop) {
  ChartRow(Progress().Level(), 4);
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    ClearTrack();
    world.random().Seed(seed);
    Generate({scoop, item, powder, sauceA});
    const std::vector<std::string> paths = Manager().LevelChunksIndexes();
    const bool threeFree = paths.size() == 5;  // lead-in 1: free list {1, 2, 3}
    EXPECT_EQ(CountKind(paths, "Sauces"), 1);
    EXPECT_EQ(CountKind(paths, "Powders"), 1);
    EXPECT_EQ(CountKind(paths, "Items"), threeFree ? 1 : 0);
  }
}

// Chunk counts at or below the lead-in: the free list is empty and only ice cream chunks
// are built; a count of 0 builds the lead-in alone.
TEST_F(LevelGeneratorTest, SmallChartCountsBuildOnlyIcecreamChunks) {
  struct Case {
    int chunkCount;
    int extra;  // chunks beyond the lead-in
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    Manager().SetUnlockChart({UnlockChart{nullptr, Progress().Level(), c.chunkCount, 1}});
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << "count " << c.chunkCount << " seed " << seed);
      ClearTrack();
      world.random().Seed(seed);
      Generate({sauceA, powder, item});
      const std::vector<std::string> paths = Manager().LevelChunksIndexes();
      ASSERT_GE(paths.size(), 1u + c.extra);
      ASSERT_LE(paths.size(), 2u + c.extra);
      EXPECT_EQ(CountKind(paths, "Icecreams"), static_cast<int>(paths.size()));
      ExpectPlacedRow();
    }
  }
}

TEST_F(LevelGeneratorTest, FirstChartRowOfTheLevelCountsAndOtherLevelsKeepTheDraw) {
  const int level = Progress().Level();
  Manager().SetUnlockChart(
      {UnlockChart{nullptr, level + 1, 9, 1}, UnlockChart{nullptr, level, 0, 1}, UnlockChart{nullptr, level, 8, 1}});
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    ClearTrack();
    world.random().Seed(seed);
    Generate({});
    EXPECT_LE(Manager().LevelChunksIndexes().size(), 2u) << seed;
  }
  // No row for the level: the drawn 3 to 5, plus the lead-in.
  Manager().SetUnlockChart({UnlockChart{nullptr, level + 1, 9, 1}});
  std::set<size_t> totals;
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    ClearTrack();
    world.random().Seed(seed);
    Generate({});
    totals.insert(Manager().LevelChunksIndexes().size());
  }
  EXPECT_EQ(totals, (std::set<size_t>{4, 5, 6, 7}));
}

// The draws come in the stated order: default count, lead-in count, lead-in numbers, the
// picks kind by kind, then one number per main-run chunk.
TEST_F(LevelGeneratorTest, DrawsComeInTheStatedOrder) {
  ChartRow(Progress().Level(), 4);
  for (uint64_t seed : {3u, 11u, 29u}) {
    ClearTrack();
    world.random().Seed(seed);
    world.random().Range(3, 6);  // default count, replaced by the chart
    const int leadIn = world.random().Range(1, 3);
    std::vector<std::string> expected;
    for (int i = 0; i < leadIn; ++i)
      expected.push_back("HolderChunks/Icecreams/" + std::to_string(world.random().Range(1, 11)));
    std::vector<int> freeList;
    for (int n = leadIn; n < 4; ++n) freeList.push_back(n);
    std::map<int, std::string> kindAt;
    for (const char* kind : {"Sauces", "Items"}) {  // one sauce, then one topping
      const int pick = world.random().Range(0, static_cast<int>(freeList.size()));
      kindAt[freeList[pick]] = kind;
      freeList.erase(freeList.begin() + pick);
    }
    for (int j = 0; j < 4; ++j) {
      const std::string kind = kindAt.count(j) ? kindAt[j] : "Icecreams";
      const int top = kind == "Icecreams" ? 11 : 3;
      expected.push_back("HolderChunks/" + kind + "/" + std::to_string(world.random().Range(1, top)));
    }

    ClearTrack();
    world.random().Seed(seed);
    Generate({item, sauceA});
    EXPECT_EQ(Manager().LevelChunksIndexes(), expected) << seed;
  }
}

TEST_F(LevelGeneratorTest, SameSeedSameTrack) {
  world.random().Seed(99);
  Generate({sauceA, powder, item, scoop});
  const std::vector<std::string> first = Manager().LevelChunksIndexes();
  ClearTrack();
  world.random().Seed(99);
  Generate({sauceA, powder, item, scoop});
  EXPECT_EQ(Manager().LevelChunksIndexes(), first);
}

// A replay builds the recorded paths in order and leaves the list and the flag alone; the
// new-level path first empties whatever was recorded.
TEST_F(LevelGeneratorTest, ReplayRebuildsTheRecordedRow) {
  const std::vector<std::string> seven = {
      "HolderChunks/Icecreams/3", "HolderChunks/Icecreams/10", "HolderChunks/Sauces/2",   "HolderChunks/Icecreams/1",
      "HolderChunks/Powders/1",   "HolderChunks/Items/2",      "HolderChunks/Icecreams/7"};
  Manager().SetLevelChunksIndexes(seven);
  Manager().SetReloadLevel(true);
  Generate({sauceA});  // the order is not read on a replay
  EXPECT_EQ(Manager().LevelChunksIndexes(), seven);
  EXPECT_TRUE(Manager().ReloadLevel());
  ExpectPlacedRow();
  EXPECT_NEAR(Built().back().z, 34.35f, 1e-4f);
  EXPECT_NEAR(finish->transform().position().z, 37.975f, 1e-4f);

  Manager().SetReloadLevel(false);
  ClearTrack();
  Generate({});
  EXPECT_FALSE(Manager().ReloadLevel());
  EXPECT_NE(Manager().LevelChunksIndexes(), seven);
  ExpectPlacedRow();
}

// A designer's chosen chunks (`--chunk`) make the main run, in their order, after the usual
// lead-in, whatever the order asks for and whatever the chart says; a replay of such a level
// rebuilds its recorded row.
TEST_F(LevelGeneratorTest, ChosenChunksFollowTheLeadInInTheirOrder) {
  ChartRow(Progress().Level(), 5);
  const std::vector<std::string> chosen = {"HolderChunks/Items/2", "HolderChunks/Icecreams/7", "HolderChunks/Items/2"};
  world.Service<ChunkChoice>().Set(chosen);
  std::set<size_t> leadIns;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    ClearTrack();
    world.random().Seed(seed);
    Generate({sauceA, powder, scoop});
    ExpectPlacedRow();
    const std::vector<std::string> paths = Manager().LevelChunksIndexes();
    ASSERT_GE(paths.size(), chosen.size() + 1);
    const size_t leadIn = paths.size() - chosen.size();
    leadIns.insert(leadIn);
    for (size_t k = 0; k < leadIn; ++k) EXPECT_TRUE(IsKind(paths[k], "Icecreams")) << paths[k];
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(leadIn), paths.end()), chosen);
  }
  EXPECT_EQ(leadIns, (std::set<size_t>{1, 2}));

  const std::vector<std::string> recorded = Manager().LevelChunksIndexes();
  world.Service<ChunkChoice>().Set({"HolderChunks/Sauces/1"});
  ClearTrack();
  Manager().SetReloadLevel(true);
  Generate({});
  EXPECT_EQ(Manager().LevelChunksIndexes(), recorded);
  ExpectPlacedRow();
}

TEST_F(LevelGeneratorTest, EmptyReplayListPutsTheFinishBehindTheOrigin) {
  Manager().SetReloadLevel(true);
  Generate({});
  EXPECT_TRUE(Built().empty());
  const Vec3 at = finish->transform().position();
  EXPECT_NEAR(at.y, 1.0f, 1e-6f);
  EXPECT_NEAR(at.z, -2.1f, 1e-6f);
}

TEST_F(LevelGeneratorTest, MissingChunkTemplateIsNamedAndTheRowGoesOn) {
  Manager().SetLevelChunksIndexes({"HolderChunks/Icecreams/1", "HolderChunks/Icecreams/11", "HolderChunks/Items/1"});
  Manager().SetReloadLevel(true);
  Generate({});
  EXPECT_TRUE(Log::Contains("HolderChunks/Icecreams/11"));
  const std::vector<Chunk> built = Built();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_NEAR(built[1].z, 2 * 5.725f, 1e-4f);  // the missing chunk keeps its place
  EXPECT_NEAR(finish->transform().position().z, 3 * 5.725f - 2.1f, 1e-4f);
}

// Level bands (settings/levels.json): a band's chunk count stands in for the draw where the
// chart has no row, and its template folder builds the drawn paths it holds; the recorded
// paths stay the drawn ones, so a replay resolves them the same way.
TEST_F(LevelGeneratorTest, LevelBandsSetTheCountAndBuildTheirOwnTemplates) {
  AddTemplate("Bands/Hard/HolderChunks/Icecreams/4", R"({"name": "Chunk:Hard-4"})");
  for (int n = 1; n <= 10; ++n)
    if (n != 4) AddTemplate("Bands/Hard/HolderChunks/Icecreams/" + std::to_string(n), R"({"name": "Hard"})");
  ContentReport report;
  LevelBandsFile::Apply(world, R"({"bands": [
      {"from": 2, "every": 2, "chunkCount": 9, "templates": "Bands/Hard", "label": "Hard level"},
      {"from": 1, "chunkCount": 6}]})",
                        report);
  ASSERT_TRUE(report.ok()) << report.faults()[0].ToString();
  struct Case {
    int level;
    size_t minChunks;
    bool hard;
  };
  for (const Case c : {Case{1, 7, false}, Case{2, 10, true}, Case{3, 7, false}, Case{4, 10, true}}) {
    Progress().SetLevel(c.level);
    ClearTrack();
    world.random().Seed(5);
    Generate({});
    const std::vector<std::string> paths = Manager().LevelChunksIndexes();
    EXPECT_GE(paths.size(), c.minChunks) << c.level;
    EXPECT_LE(paths.size(), c.minChunks + 1) << c.level;
    EXPECT_EQ(CountKind(paths, "Icecreams"), static_cast<int>(paths.size())) << "recorded as drawn";
    // Hard levels build the band's templates: only the band's 4 keeps a "Chunk:" root here.
    const size_t plainFours = static_cast<size_t>(std::count(paths.begin(), paths.end(), "HolderChunks/Icecreams/4"));
    const std::vector<Chunk> built = Built();
    EXPECT_EQ(built.size(), c.hard ? plainFours : paths.size()) << c.level;
    for (const Chunk& chunk : built) {
      if (c.hard) {
        EXPECT_EQ(chunk.path, "HolderChunks/Hard/4") << c.level;
      }
    }
  }
  // A chart row still decides the count of its level.
  ChartRow(2, 3);
  Progress().SetLevel(2);
  ClearTrack();
  Generate({});
  EXPECT_LE(Manager().LevelChunksIndexes().size(), 5u);
  EXPECT_EQ(world.Service<LevelBands>().LabelFor(4), "Hard level");
  EXPECT_EQ(world.Service<LevelBands>().LabelFor(3), "");
}

// Faults name the band and the setting, and leave that band out; the sound ones apply.
// A chosen chunk is the template it names, whatever the level's band builds for a drawn chunk
// of that path (the lead-in follows the band), on the first play and on a replay; a band's own
// template can be chosen by its path.
TEST_F(LevelGeneratorTest, ChosenChunksAreBuiltAsNamedWhateverTheBandAlsoOnAReplay) {
  AddTemplate("Bands/Hard/HolderChunks/Icecreams/4", R"({"name": "Chunk:Hard-4"})");
  for (int n = 1; n <= 10; ++n)
    if (n != 4) AddTemplate("Bands/Hard/HolderChunks/Icecreams/" + std::to_string(n), R"({"name": "Hard"})");
  ContentReport report;
  LevelBandsFile::Apply(world, R"({"bands": [{"from": 1, "templates": "Bands/Hard"}]})", report);
  ASSERT_TRUE(report.ok()) << report.faults()[0].ToString();
  world.Service<ChunkChoice>().Set({"HolderChunks/Icecreams/7", "Bands/Hard/HolderChunks/Icecreams/4"});
  world.random().Seed(8);
  Generate({});
  auto builtPaths = [&] {
    std::vector<std::string> paths;
    for (const Chunk& c : Built()) paths.push_back(c.path);
    return paths;
  };
  const std::vector<std::string> asNamed = {"HolderChunks/Icecreams/7", "HolderChunks/Hard/4"};
  EXPECT_EQ(builtPaths(), asNamed) << "the lead-in is the band's, the chosen chunks are themselves";
  const std::vector<std::string> recorded = Manager().LevelChunksIndexes();
  ASSERT_GE(recorded.size(), 3u);
  EXPECT_EQ(recorded.back(), "Bands/Hard/HolderChunks/Icecreams/4");

  ClearTrack();
  Manager().SetReloadLevel(true);
  Generate({});
  EXPECT_EQ(builtPaths(), asNamed);
  EXPECT_EQ(Manager().LevelChunksIndexes(), recorded);
}

TEST_F(LevelGeneratorTest, LevelBandFaultsNameTheBandAndTheSetting) {
  struct Case {
    const char* band;
    const char* field;
  };
  const Case cases[] = {{R"({"chunkCount": 4})", "bands[0].from"},
                        {R"({"from": 0})", "bands[0].from"},
                        {R"({"from": 3, "to": 2})", "bands[0].to"},
                        {R"({"from": 1, "every": 0})", "bands[0].every"},
                        {R"({"from": 1, "chunkCount": 101})", "bands[0].chunkCount"},
                        {R"({"from": 1, "chunkCount": "ten"})", "bands[0].chunkCount"},
                        {R"({"from": 1, "templates": "Bands/Nowhere"})", "bands[0].templates"},
                        {R"({"from": 1, "label": "a label much too long to fit under the level"})", "bands[0].label"},
                        {R"({"from": 1, "speed": 3})", "bands[0].speed"}};
  for (const Case& c : cases) {
    ContentReport report;
    world.Service<LevelBands>().Set({});
    LevelBandsFile::Apply(world, std::string(R"({"bands": [)") + c.band + R"(, {"from": 1, "chunkCount": 6}]})",
                          report);
    ASSERT_FALSE(report.ok()) << c.band;
    EXPECT_EQ(report.faults()[0].file, "settings/levels.json");
    EXPECT_EQ(report.faults()[0].field, c.field) << c.band;
    ASSERT_EQ(world.Service<LevelBands>().bands().size(), 1u) << c.band;
    EXPECT_EQ(world.Service<LevelBands>().ChunkCountFor(1), 6);
  }
  ContentReport report;
  LevelBandsFile::Apply(world, R"({"band": []})", report);
  EXPECT_TRUE(report.Mentions("unknown key"));
}

// The first frame draws one of the five fog tints, unless multiple weather is off.
TEST_F(LevelGeneratorTest, FirstFrameDrawsAFogTint) {
  const std::set<std::string> tints = {"#D497FF", "#FFBE96", "#C9FF96", "#96FFE4", "#FFC396"};
  std::vector<Color> allowed;
  for (const std::string& t : tints) {
    Color c;
    ASSERT_TRUE(math::ParseHtmlColor(t.c_str(), c));
    allowed.push_back(c);
  }
  RenderSettings& render = world.Service<RenderSettings>();
  const Color sceneFog{0.1f, 0.2f, 0.3f, 1};
  render.SetFogColor(sceneFog);
  world.CreateObject("WeatherGenerator").AddComponent<LevelGenerator>();
  Frames(1);
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), render.fogColor()), allowed.end());

  render.SetFogColor(sceneFog);
  GameObject& calm = world.CreateObject("CalmGenerator");
  calm.AddComponent<LevelGenerator>().SetActiveMultipleWeather(false);
  Frames(1);
  EXPECT_EQ(render.fogColor(), sceneFog);
}

}  // namespace
}  // namespace sundae::test
