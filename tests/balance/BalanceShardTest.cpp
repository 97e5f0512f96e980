// The pieces of a sharded run: the split of the players (every player in exactly one shard,
// whatever the counts), the K/N argument, the fingerprints (SHA-256 against the standard's own
// examples; a content folder's changes, and only its changes, change its fingerprint), and a
// shard's rows read back as the same players.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"
#include "balance/Fingerprint.h"
#include "balance/Sha256.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

TEST(BalanceShardTest, EveryPlayerIsInExactlyOneShard) {
  // The counts stop at the number of players, because the checks below want at least one player in
  // each shard. The pairs cover splits that divide evenly (40 by 4) and splits that leave a
  // remainder (7 by 3, 101 by 12).
  for (int players : {1, 2, 3, 7, 40, 101}) {
    for (int count = 1; count <= players && count <= 12; ++count) {
      SCOPED_TRACE(std::to_string(players) + " players, " + std::to_string(count) + " shards");
      // Players are numbered from 1, so slot 0 stays unused, and -1 marks a player no shard has
      // claimed.
      std::vector<int> shardOf(players + 1, -1);
      // The player the next block has to start with. Tying each block's start to the previous
      // block's end rules out gaps and overlaps at once.
      int next = 1;
      for (int k = 0; k < count; ++k) {
        const ShardNumber number{k, count};
        EXPECT_EQ(number.FirstPlayer(players), next) << "the blocks follow each other";
        EXPECT_GE(number.LastPlayer(players), number.FirstPlayer(players)) << "no shard is empty";
        // For 7 players in 3 shards the limit is 7 / 3 + 1 = 3 players, so a remainder has to be
        // spread over the shards and not piled onto one.
        EXPECT_LE(number.LastPlayer(players) - number.FirstPlayer(players) + 1, players / count + 1) << "nor large";
        for (int p = number.FirstPlayer(players); p <= number.LastPlayer(players); ++p) shardOf[p] = k;
        next = number.LastPlayer(players) + 1;
      }
      // The last block has to end on the last player, which the chain of starts alone would not
      // show.
      EXPECT_EQ(next, players + 1);
      for (int p = 1; p <= players; ++p) EXPECT_NE(shardOf[p], -1) << p;
    }
  }
}

TEST(BalanceShardTest, TheShardArgumentIsKOfNCountingFromZero) {
  const struct {
    const char* text;
    bool ok;
    int index, count;
  } cases[] = {{"0/1", true, 0, 1}, {"2/3", true, 2, 3},  {"3/3", false, 0, 0}, {"-1/3", false, 0, 0},
               {"1", false, 0, 0},  {"1/0", false, 0, 0}, {"a/b", false, 0, 0}, {"1/3x", false, 0, 0},
               {"", false, 0, 0},   {"/3", false, 0, 0},  {"1/ 3", false, 0, 0}};
  // The zeros beside the refused texts are fillers and are not compared. "3/3" is refused because
  // indexes run from 0 to N - 1, "1/3x" because of what follows the number, and "1/ 3" because of
  // the space inside.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ShardNumber number;
    std::string error;
    EXPECT_EQ(ShardNumber::Parse(c.text, number, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(number.index, c.index);
      EXPECT_EQ(number.count, c.count);
    } else {
      EXPECT_NE(error.find("is not K/N"), std::string::npos) << error;
    }
  }
}

TEST(BalanceShardTest, Sha256GivesTheStandardsDigests) {
  EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million a's, fed in pieces that straddle the 64-byte blocks.
  Sha256 h;
  // 997 is 15 blocks of 64 and 37 bytes more, so each piece ends at a different place in a block
  // than the one before it, and the hash has to carry a partly filled block from call to call.
  const std::string piece(997, 'a');
  size_t fed = 0;
  for (; fed + piece.size() <= 1000000; fed += piece.size()) h.Add(piece);
  // 1003 whole pieces make 999991 bytes, so this last piece is 9 bytes long.
  h.Add(std::string(1000000 - fed, 'a'));
  EXPECT_EQ(h.Hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(BalanceShardTest, AFoldersFingerprintFollowsItsFilesAndNothingElse) {
  // The process id keeps test processes running at the same time out of each other's folder.
  // Clearing it first matters because a failed ASSERT returns before the clean-up at the end, and
  // a pipe left behind would make mkfifo fail.
  const fs::path dir = fs::temp_directory_path() / ("sundae-fingerprint-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "templates");
  // The stream is a temporary that truncates the file and closes it at the end of the statement,
  // so the text is on disk before the next fingerprint is taken.
  auto write = [&dir](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  write("a.json", "{}");
  write("templates/b.json", "[1]");
  std::string error;
  const std::string first = Fingerprint::OfFolder(dir.string(), error);
  // 64 hex digits are one SHA-256 digest. Stopping here keeps the later comparisons from comparing
  // two failed results.
  ASSERT_EQ(first.size(), 64u) << error;
  EXPECT_EQ(Fingerprint::OfFolder(dir.string(), error), first) << "the same files, the same fingerprint";
  // A FIFO holds no content and is never opened (opening it would wait for a writer).
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(Fingerprint::OfFolder(dir.string(), error), first);

  // The new text is as long as the old one, so the size cannot give the change away; the content
  // has to be read.
  write("templates/b.json", "[2]");
  // From here on this is the fingerprint to compare with, as the folder is not put back to its
  // first state.
  const std::string changed = Fingerprint::OfFolder(dir.string(), error);
  EXPECT_NE(changed, first) << "a byte changed";
  // The bytes stay the same and just the name changes, so names have to be part of what is hashed.
  fs::rename(dir / "templates/b.json", dir / "templates/c.json");
  EXPECT_NE(Fingerprint::OfFolder(dir.string(), error), changed) << "a file renamed";
  fs::rename(dir / "templates/c.json", dir / "templates/b.json");
  EXPECT_EQ(Fingerprint::OfFolder(dir.string(), error), changed) << "and back";
  write("templates/b.json", "[2]\n");
  EXPECT_NE(Fingerprint::OfFolder(dir.string(), error), changed) << "a byte added";
  fs::remove_all(dir);
}

TEST(BalanceShardTest, AShardsPlayersReadBackAsTheSamePlayers) {
  using Json = nlohmann::ordered_json;
  BalancePlayer p;
  p.bot = "skilled";
  p.number = 3;
  // Larger than a signed 32-bit integer can hold (2147483647), so a seed narrowed to int on the
  // way would not come back equal.
  p.seed = 4000000000ull;
  p.finished = false;
  // The quotes inside have to be escaped in the written line and restored when it is read.
  p.error = "the autoplay ended with exit status 1: a \"quoted\" reason";
  std::string error;
  // Gathers the parsed form of each line beside the rows that AddLine builds. Each call gets the
  // address of a newly added element, since the array may move its elements as it grows.
  Json read = Json::array();
  ASSERT_TRUE(p.AddLine(
      R"({"level":1,"won":true,"revived":true,"earned":10,"rate":1,"coins":10,"unlocked":null,"seconds":21.4,"adverts":{"revive_endlevel":1,"interstitial":1},"steer_s":6.9,"adverts_at_s":{"revive_endlevel":[10.58],"interstitial":[2.5]}})",
      error, &read.emplace_back()))
      << error;
  // A shop visit makes no row of its own: it joins the row of the level before it, which is why
  // one row is expected below.
  ASSERT_TRUE(p.AddLine(
      R"({"shop":true,"coins_before":10,"coins_after":10,"unlocked":["Candy"],"seconds":3.25,"adverts":{"interstitial":1},"adverts_at_s":{"interstitial":[30]}})",
      error, &read.emplace_back()))
      << error;
  const std::string text = BalanceShard::PlayerLine(p, read);
  ASSERT_EQ(text.find('\n'), std::string::npos) << "one line";
  BalancePlayer back;
  ASSERT_TRUE(BalanceShard::ReadPlayer(Json::parse(text), back, error)) << error;
  EXPECT_EQ(back.number, 3);
  EXPECT_EQ(back.seed, 4000000000ull);
  EXPECT_FALSE(back.finished);
  EXPECT_EQ(back.error, p.error);
  ASSERT_EQ(back.rows.size(), 1u);
  // Writing the read player again has to give the same text, which covers the fields not checked
  // one by one. The ordered JSON type keeps the keys in their order, so the texts can be compared
  // directly.
  EXPECT_EQ(BalanceShard::PlayerLine(back, Json::parse(text).at("lines")), text) << "the same lines";
  const BalanceLevelRow& row = back.rows[0];
  EXPECT_TRUE(row.shop);
  EXPECT_EQ(row.steering, p.rows[0].steering);
  EXPECT_EQ(row.seconds, 21.4);
  EXPECT_EQ(row.shopSeconds, 3.25);
  EXPECT_TRUE(row.revived);
  // The row's lists, the level's then the shop visit's.
  int rowsSeen = 0;
  // A fatal ASSERT needs a function that returns void and leaves just this lambda, not the test.
  // The counter shows afterwards that the lambda ran, and ran once.
  back.ForEachRow([&rowsSeen](const BalanceRowView& r) {
    ++rowsSeen;
    // Two kinds from the level and one from the shop visit. The interstitial has an entry in each
    // part, so its total of 2 is a sum over entries.
    ASSERT_EQ(r.adverts.size(), 3u);
    int interstitials = 0;
    for (const AdvertsSeen& a : r.adverts) interstitials += RowNames::Name(a.kind) == "interstitial" ? a.count : 0;
    EXPECT_EQ(interstitials, 2);
    ASSERT_EQ(r.interstitials.size(), 1u);
    EXPECT_EQ(r.interstitials[0], 2.5);
    ASSERT_EQ(r.shopInterstitials.size(), 1u);
    EXPECT_EQ(r.shopInterstitials[0], 30);
    ASSERT_EQ(r.unlocked.size(), 1u);
    EXPECT_EQ(RowNames::Name(r.unlocked[0]), "Candy");
  });
  EXPECT_EQ(rowsSeen, 1);

  // An object that has just the bot's name has to be refused with a reason, not read as a player
  // with defaults.
  EXPECT_FALSE(BalanceShard::ReadPlayer(Json::parse(R"({"bot":"skilled"})"), back, error));
  EXPECT_NE(error.find("not a shard's player"), std::string::npos) << error;
}

}  // namespace
}  // namespace sundae
