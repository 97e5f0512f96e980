// `sundae autoplay` from the outside: one JSON line per finished level with the keys in their
// order and figures that add up, the same games for the same seed, progress that carries over
// to the next run, a stuck level reported instead of hanging, and wrong arguments refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/ProgressFile.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct AutoplayRun {
  int status = -1;
  std::string out;  // standard output only
  std::string err;
  std::vector<Json> levels;
};

std::string Program() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sundae").string();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Program())) << "build the sundae program first: " << Program();
    tmp = fs::temp_directory_path() / ("sundae-autoplay-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp);
    fs::create_directories(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }

  AutoplayRun Autoplay(const std::string& args) {
    AutoplayRun r;
    const fs::path errFile = tmp / "stderr.txt";
    const std::string cmd = "'" + Program() + "' autoplay " + args + " 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = ReadFile(errFile);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      try {
        r.levels.push_back(Json::parse(line));
      } catch (const std::exception& e) {
        ADD_FAILURE() << "not a JSON line: " << line << ": " << e.what();
      }
    }
    return r;
  }
  std::string Data(const std::string& name = "data") { return "--data-dir '" + (tmp / name).string() + "'"; }

  fs::path tmp;
};

// The figures of consecutive lines fit together: the balance grows by what each level paid
// and a shop visit starts from the balance the level before it left; a won level advances
// the level number, a lost one is replayed.
void ExpectConsistent(const std::vector<Json>& lines, int coinsBefore) {
  int coins = coinsBefore;
  std::vector<Json> levels;
  double played = 0;  // seconds of play before the line
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i].dump());
    const Json& l = lines[i];
    // Each advert of the line began within the line's stretch of play, one time per advert seen.
    const double seconds = l["seconds"].get<double>();
    for (const auto& [kind, times] : l["adverts_at_s"].items()) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(times.size(), l["adverts"].value(kind, 0));
      for (const Json& t : times) {
        EXPECT_GE(t.get<double>(), played - 0.02);
        EXPECT_LE(t.get<double>(), played + seconds + 0.02);
      }
    }
    for (const auto& [kind, seen] : l["adverts"].items()) EXPECT_TRUE(l["adverts_at_s"].contains(kind)) << kind;
    played += seconds;
    if (l.contains("shop")) {
      EXPECT_EQ(l["coins_before"].get<int>(), coins);
      coins = l["coins_after"].get<int>();
      continue;
    }
    levels.push_back(l);
    const int paid = l["earned"].get<int>() * l["rate"].get<int>();
    EXPECT_EQ(l["coins"].get<int>(), coins + paid);
    coins = l["coins"].get<int>();
    EXPECT_GE(l["earned"].get<int>(), 0);
    EXPECT_TRUE(l["rate"] == 1 || (l["won"] == true && (l["rate"] == 2 || l["rate"] == 3)));
    EXPECT_GE(l["unlock_percent"].get<int>(), 0);
    EXPECT_LT(l["unlock_percent"].get<int>(), 100);
    EXPECT_GT(l["frames"].get<int>(), 60);
    // The seconds since the line before are the level's frames at the fixed frame time.
    EXPECT_NEAR(l["seconds"].get<double>(), l["frames"].get<double>() / 60.0, 0.01);
    for (const auto& [kind, seen] : l["adverts"].items()) EXPECT_GT(seen.get<int>(), 0) << kind;
    if (l["rate"].get<int>() > 1) {
      EXPECT_EQ(l["adverts"].value("x2_coin_endlevel", 0), 1) << "multiplied coins come after a video";
    }
    // Every level is run to its finish line: the steering fits in the level's time and follows the Go press.
    ASSERT_TRUE(l["steer_s"].is_number()) << "steer_s";
    EXPECT_GT(l["steer_s"].get<double>(), 1.0);
    EXPECT_LT(l["steer_s"].get<double>(), seconds);
    if (l["first_pickup_s"].is_number()) {
      EXPECT_LT(l["first_pickup_s"].get<double>(), l["steer_s"].get<double>());
    }
    EXPECT_FALSE(l["order"].empty());
    EXPECT_FALSE(l["chunks"].empty());
    for (const Json& entry : l["complete"]) {
      bool ordered = false;
      for (const Json& o : l["order"]) ordered = ordered || o == entry;
      EXPECT_TRUE(ordered) << entry;
    }
    if (l["won"] == true) {
      EXPECT_LT(l["other"].size(), l["complete"].size());
    }
  }
  for (size_t i = 0; i + 1 < levels.size(); ++i) {
    SCOPED_TRACE("level line " + std::to_string(i + 1) + ": " + levels[i].dump());
    const Json& l = levels[i];
    const Json& next = levels[i + 1];
    EXPECT_EQ(next["level"].get<int>(), l["level"].get<int>() + (l["won"] == true ? 1 : 0));
    EXPECT_EQ(next["replay"].get<bool>(), l["won"] == false) << "a lost level is replayed";
    if (next["replay"] == true) {
      EXPECT_EQ(next["order"], l["order"]);
      EXPECT_EQ(next["chunks"], l["chunks"]);
    }
  }
}

// The saved record lists every unlocked record once, with as many references as names.
void ExpectSoundRecord(const fs::path& file) {
  const sundae::ProgressFile::Decoded d = sundae::ProgressFile::Decode(ReadFile(file));
  ASSERT_TRUE(d.ok) << file;
  const Json record = Json::parse(d.text);
  for (const char* kind : {"Icecreams", "Sauces", "Powders", "Items"}) {
    SCOPED_TRACE(kind);
    const Json& refs = record["m_unlocked" + std::string(kind)];
    const Json& names = record["m_unlocked" + std::string(kind) + "Name"];
    EXPECT_EQ(refs.size(), names.size());
    std::set<std::string> seenNames;
    for (const Json& n : names) EXPECT_TRUE(seenNames.insert(n.get<std::string>()).second) << n << " twice";
    std::set<int> seenRefs;
    for (const Json& r : refs) EXPECT_TRUE(seenRefs.insert(r["instanceID"].get<int>()).second) << r << " twice";
  }
}

TEST_F(AutoplayTest, PrintsOneLinePerLevelWithTheKeysInOrderAndFiguresThatAddUp) {
  const AutoplayRun r = Autoplay("--levels 4 --seed 5 " + Data());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.levels.size(), 4u) << r.out;
  std::vector<std::string> keys;
  for (auto it = r.levels[0].begin(); it != r.levels[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level",        "replay",         "order",     "chunks",         "won",
                                            "revived",      "complete",       "other",     "earned",         "rate",
                                            "coins",        "unlock_percent", "to_unlock", "unlocked",       "frames",
                                            "seconds",      "adverts",        "bot",       "first_pickup_s", "steer_s",
                                            "adverts_at_s", "pickups"}));
  EXPECT_EQ(r.levels[0]["level"], 1) << "a fresh data folder starts at level 1";
  EXPECT_EQ(r.levels[0]["replay"], false);
  EXPECT_EQ(r.levels[0]["chunks"][0].get<std::string>().rfind("HolderChunks/Icecreams/", 0), 0u);
  for (const Json& l : r.levels) {
    EXPECT_EQ(l["bot"], "skilled") << "the default bot";
    EXPECT_TRUE(l["to_unlock"].is_null() || l["to_unlock"].is_string());
    EXPECT_TRUE(l["unlocked"].is_null() || l["unlocked"].is_string());
  }
  ExpectConsistent(r.levels, 0);
  EXPECT_TRUE(fs::exists(tmp / "data" / "MySharedData.dat"));
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGamesAndASecondRunContinuesTheProgress) {
  const AutoplayRun a = Autoplay("--levels 3 --seed 21 " + Data("a"));
  const AutoplayRun b = Autoplay("--levels 3 --seed 21 " + Data("b"));
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);

  const AutoplayRun more = Autoplay("--levels 2 --seed 22 " + Data("a"));
  ASSERT_EQ(more.status, 0) << more.err;
  ASSERT_EQ(more.levels.size(), 2u);
  const Json& last = a.levels.back();
  EXPECT_EQ(more.levels[0]["level"].get<int>(), last["level"].get<int>() + (last["won"] == true ? 1 : 0));
  ExpectConsistent(more.levels, last["coins"].get<int>());
}

TEST_F(AutoplayTest, ALevelThatCannotFinishIsAnErrorNotAHang) {
  // The game's content with a finish line the runner cannot touch.
  const fs::path content = tmp / "content";
  fs::copy(fs::path(SUNDAE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  const fs::path finish = content / "templates" / "Level" / "Finish.json";
  std::string text = ReadFile(finish);
  const std::string onTheFinishLayer = "\"layer\": \"finish\"";
  const size_t at = text.find(onTheFinishLayer);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, onTheFinishLayer.size(), "\"layer\": 0");
  std::ofstream(finish) << text;

  const AutoplayRun r =
      Autoplay("--levels 2 --seed 3 --frame-cap 900 --content-dir '" + content.string() + "' " + Data());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.levels.empty()) << r.out;
  EXPECT_NE(r.err.find("did not finish within 900 frames"), std::string::npos) << r.err;
}

TEST_F(AutoplayTest, ALevelLoadedAgainInTheFrameOfItsPaymentReportsTheMultiplierPaid) {
  // With full content nothing is left to unlock, so a won level goes on to the next one in
  // the frame that pays its coins.
  fs::create_directories(tmp / "data");
  std::ofstream(tmp / "data" / "MySharedData.dat", std::ios::binary)
      << sundae::ProgressFile::Encode(R"({"m_fullContent":true,"m_level":10,"m_coins":100})");
  const AutoplayRun r = Autoplay("--levels 6 --seed 1 " + Data());
  ASSERT_EQ(r.status, 0) << r.err;
  int multiplied = 0;
  for (const Json& l : r.levels) multiplied += l["rate"].get<int>() > 1;
  EXPECT_GT(multiplied, 0) << "this run pays multiplied coins";
  ExpectConsistent(r.levels, 100);
}

TEST_F(AutoplayTest, ShopVisitsComeAfterEveryKthLevelWithTheirOwnLine) {
  const AutoplayRun r = Autoplay("--levels 4 --shop-every 2 --seed 4 " + Data());
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectConsistent(r.levels, 0);
  ExpectSoundRecord(tmp / "data" / "MySharedData.dat");
  std::vector<Json> shops;
  int levelsSeen = 0;
  for (const Json& line : r.levels) {
    if (line.contains("shop")) {
      EXPECT_EQ(levelsSeen % 2, 0) << "a visit follows every second level";
      EXPECT_EQ(line["shop"], true);
      shops.push_back(line);
    } else {
      ++levelsSeen;
    }
  }
  EXPECT_EQ(levelsSeen, 4);
  ASSERT_EQ(shops.size(), 1u) << "no visit after the last level";
  std::vector<std::string> keys;
  for (auto it = shops[0].begin(); it != shops[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"shop", "coins_before", "coins_after", "unlocked", "seconds", "adverts",
                                            "coins_gained", "coins_spent", "adverts_at_s"}));
  const Json& shop = shops[0];
  EXPECT_EQ(shop["coins_after"].get<int>(),
            shop["coins_before"].get<int>() + shop["coins_gained"].get<int>() - shop["coins_spent"].get<int>());
  EXPECT_GT(shop["seconds"].get<double>(), 1.0) << "a visit previews an item, which takes a while";
}

// With every advert filled an interstitial covers each new level as the bot wants the shop:
// the visit waits until the advert has gone, as a player must, instead of pressing under it.
// (Which levels an interstitial covers depends on the seed: several seeds make sure some do.)
TEST_F(AutoplayTest, ShopVisitsWaitForTheAdvertThatCoversTheLevel) {
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const std::string data = Data("data-" + std::to_string(seed));
    const AutoplayRun r =
        Autoplay("--levels 4 --shop-every 1 --ads-fill 1 --seed " + std::to_string(seed) + " " + data);
    ASSERT_EQ(r.status, 0) << r.err;
    int shops = 0;
    for (const Json& line : r.levels) shops += line.contains("shop");
    EXPECT_EQ(shops, 3);
  }
}

// Each bot names itself on its lines, and plays its own way: the idle one never steers, so
// whatever it stacks it meets straight ahead, never within the first 1.5 s of a run.
TEST_F(AutoplayTest, EachBotPlaysItsOwnWayAndSaysWhichItIs) {
  for (const char* bot : {"novice", "idle"}) {
    SCOPED_TRACE(bot);
    const AutoplayRun r = Autoplay(std::string("--levels 3 --seed 7 --bot ") + bot + " " + Data(bot));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.levels.size(), 3u) << r.out;
    ExpectConsistent(r.levels, 0);
    for (const Json& l : r.levels) {
      EXPECT_EQ(l["bot"], bot);
      const Json& pickup = l["first_pickup_s"];
      ASSERT_TRUE(pickup.is_null() || pickup.is_number()) << pickup;
      if (pickup.is_number()) {
        EXPECT_GE(pickup.get<double>(), std::string(bot) == "idle" ? 1.5 : 0.0);
      }
    }
  }
  const AutoplayRun skilled = Autoplay("--levels 3 --seed 7 " + Data("skilled"));
  const AutoplayRun idle = Autoplay("--levels 3 --seed 7 --bot idle " + Data("idle-again"));
  ASSERT_EQ(skilled.levels.size(), 3u);
  ASSERT_EQ(idle.levels.size(), 3u);
  int differ = 0;
  for (size_t i = 0; i < 3; ++i) differ += skilled.levels[i]["frames"] != idle.levels[i]["frames"];
  EXPECT_GT(differ, 0) << "steering or not makes a difference";
}

// `--chunk` (repeatable, in order): every new level is made of the named chunks after its
// lead-in, and its line's chunk list shows them; a replayed level keeps its row.
TEST_F(AutoplayTest, ChosenChunksMakeEveryLevelAfterItsLeadIn) {
  const std::vector<std::string> chosen = {"HolderChunks/Powders/2", "HolderChunks/Icecreams/7"};
  const AutoplayRun r = Autoplay("--levels 4 --seed 9 --chunk " + chosen[0] + " --chunk=" + chosen[1] + " " + Data());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.levels.size(), 4u) << r.out;
  for (const Json& l : r.levels) {
    SCOPED_TRACE(l.dump());
    const auto chunks = l["chunks"].get<std::vector<std::string>>();
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_LE(chunks.size(), 4u) << "one or two lead-in chunks";
    EXPECT_EQ(std::vector<std::string>(chunks.end() - 2, chunks.end()), chosen);
    for (size_t k = 0; k + 2 < chunks.size(); ++k) EXPECT_EQ(chunks[k].rfind("HolderChunks/Icecreams/", 0), 0u);
  }
  ExpectConsistent(r.levels, 0);
}

TEST_F(AutoplayTest, WrongArgumentsAreRefused) {
  for (const char* args :
       {"", "--levels 0", "--levels x", "--levels 2 --ads-fill 1.5", "--levels 2 --ads-fill -0.1",
        "--levels 2 --frame-cap 0", "--levels 2 --shop-every 0", "--levels 2 --bot expert", "--levels 2 --bot",
        "--levels 2 --chunk HolderChunks/Icecreams/11", "--levels 2 --chunk Pieces/Vanilla", "--levels 2 --chunk"}) {
    SCOPED_TRACE(args);
    const AutoplayRun r = Autoplay(std::string(args) + " " + Data());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
