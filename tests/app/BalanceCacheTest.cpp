// The balance run's cache of results: what it keeps it gives back for the same run only, it
// keeps no more than its bound (the entries used last), and it leaves other files alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BalanceCache.h"
#include "app/BalanceLineFiles.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

// A run of one player, whose line goes to `lines`.
BalanceRun OnePlayerRun(uint64_t seed, BalanceLineFiles& lines) {
  // Seed is the only thing that tells two of these runs apart: the program, content fingerprint,
  // bot and counts stay fixed, so a miss for another seed can only come from the seed.
  BalanceRun run;
  run.program = "program-fingerprint";
  run.settings.players = 1;
  run.settings.levels = 1;
  run.settings.seed = seed;
  run.settings.bots = {"skilled"};
  BalanceContent content;
  content.label = "content";
  content.digest = "content-fingerprint";
  run.contents.push_back(content);
  BalancePlayer p;
  p.bot = "skilled";
  p.number = 1;
  // Derived from the run's seed, so the player that comes back can be traced to its run: run seed
  // 1 gives player seed 10.
  p.seed = seed * 10;
  p.finished = true;
  std::string error;
  nlohmann::ordered_json read = nlohmann::ordered_json::array();
  // AddLine gets the address of a fresh null element at the end of the array, and the same array
  // then goes into PlayerLine.
  EXPECT_TRUE(p.AddLine(R"({"level":1,"won":true,"earned":10,"rate":1,"coins":10,"unlocked":null})", error,
                        &read.emplace_back()))
      << error;
  // Spooling has to come before push_back, which copies the player: the copy needs the place of
  // its line, or Read could not find it later.
  EXPECT_TRUE(lines.Spool(p, BalanceShard::PlayerLine(p, read), error)) << error;
  run.players.push_back(p);
  return run;
}

// Both folders carry the process id and are cleared before each test, as the tests of one process
// share them. The spool lies beside the cache folder, not inside it, so its files never count as
// entries.
class BalanceCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sundae-balance-cache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    linesDir = dir.string() + "-lines";
    fs::remove_all(linesDir);
    fs::create_directories(linesDir);
    std::string error;
    ASSERT_TRUE(lines.MakeSpool(linesDir.string(), error)) << error;
  }
  void TearDown() override {
    fs::remove_all(dir);
    fs::remove_all(linesDir);
  }
  // The qualified name reaches the free function, which this method hides.
  BalanceRun OnePlayerRun(uint64_t seed) { return sundae::OnePlayerRun(seed, lines); }
  std::string LineOf(const BalancePlayer& p) {
    std::string text, error;
    EXPECT_TRUE(lines.Read(p, text, error)) << error;
    return text;
  }
  // Counts by extension alone, so a foreign .jsonl file is included; the folder must exist, or the
  // iterator throws.
  size_t Entries() const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".jsonl";
    return n;
  }
  fs::path dir;
  fs::path linesDir;
  BalanceLineFiles lines;
};

TEST_F(BalanceCacheTest, WhatIsKeptComesBackForTheSameRunOnly) {
  const BalanceCache cache(dir.string());
  const BalanceRun run = OnePlayerRun(1);
  std::string error, note;
  // SetUp removed the cache folder without making it again, so this also shows that Keep works
  // from nothing.
  ASSERT_TRUE(cache.Keep(run, lines, 0, error)) << error;
  std::vector<BalancePlayer> players;
  ASSERT_TRUE(cache.Take(run, 0, lines, players, note)) << note;
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].seed, 10u);
  EXPECT_EQ(LineOf(players[0]), LineOf(run.players[0]));
  EXPECT_EQ(players[0].rows.at(0).paid, run.players[0].rows.at(0).paid);

  // Another seed, another program, another content folder, another fill: none is the same run.
  BalanceRun other = OnePlayerRun(2);
  EXPECT_FALSE(cache.Take(other, 0, lines, players, note));
  // Starting again from the kept run leaves one field different in each case.
  other = run;
  other.program = "rebuilt";
  EXPECT_FALSE(cache.Take(other, 0, lines, players, note));
  other = run;
  other.contents[0].digest = "edited";
  EXPECT_FALSE(cache.Take(other, 0, lines, players, note));
  other = run;
  other.settings.adsFill = 0.5;
  EXPECT_FALSE(cache.Take(other, 0, lines, players, note));
  EXPECT_TRUE(note.empty()) << "a miss is no fault: " << note;

  // A player that did not finish leaves its folder's results out.
  other = OnePlayerRun(3);
  other.players[0].finished = false;
  EXPECT_FALSE(cache.Keep(other, lines, 0, error));
}

TEST_F(BalanceCacheTest, ItKeepsTheEntriesUsedLastAndLeavesOtherFilesAlone) {
  const BalanceCache cache(dir.string());
  // The folder exists before the first Keep so that a foreign file can lie in it, one with the
  // same extension as the entries.
  fs::create_directories(dir);
  std::ofstream(dir / "notes.jsonl") << "mine";
  std::string error;
  for (uint64_t seed = 1; seed <= BalanceCache::kMaxEntries + 4; ++seed) {
    // Each round sets all entries back one second, so age follows the order of keeping: after
    // three rounds the first is three seconds back, the third only one.
    ASSERT_TRUE(cache.Keep(OnePlayerRun(seed), lines, 0, error)) << error;
    // Distinct times of use, on any file system's clock.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "notes.jsonl")
        fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::seconds(1));
  }
  EXPECT_EQ(Entries(), BalanceCache::kMaxEntries + 1) << "its own entries, and the notes";
  std::string notes;
  std::getline(std::ifstream(dir / "notes.jsonl"), notes);
  EXPECT_EQ(notes, "mine");
  std::vector<BalancePlayer> players;
  std::string note;
  // The run is built anew here, so the hit rests on equal values and not on the same object.
  EXPECT_TRUE(cache.Take(OnePlayerRun(BalanceCache::kMaxEntries + 4), 0, lines, players, note))
      << "the newest is there";
  EXPECT_FALSE(cache.Take(OnePlayerRun(1), 0, lines, players, note)) << "the oldest is gone";
}

}  // namespace
}  // namespace sundae
