// `sundae balance` from the outside: the same seed writes the same files whatever the number
// of workers, a content change that makes level 1 unwinnable shows in the comparison, the
// page renders in headless Chromium with every chart drawn, Ctrl-C stops cleanly and still
// writes what was gathered, failed players are reported, and wrong arguments are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessChromium.h"
#include "balance/Subprocess.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

// Follows the link to the running test binary and climbs two folders, so the result does not
// depend on the working directory: a test at <build>/tests/x gives <build>/app/sundae.
// read_symlink throws when the link cannot be read.
std::string Program() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sundae").string();
}

// A file that cannot be opened gives an empty string, not an error. WorkersLeft relies on this for
// entries of /proc that have no cmdline or vanish during the scan.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at every comma and knows no quoting, so a quoted cell with a comma in it would shift the
// columns after it. A missing or empty file gives no rows.
std::vector<std::map<std::string, std::string>> ReadCsv(const fs::path& file) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream in(ReadFile(file));
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    // The shorter of header and row sets the length: surplus cells are dropped, and a column
    // without a cell is left out of the map, so at() throws for it. An empty last cell counts as
    // absent, because getline yields nothing after a final comma.
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

struct Outcome {
  // Stays -1 when the program could not be started.
  int status = -1;
  std::string err;
};

class BalanceCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Program())) << "build the sundae program first: " << Program();
    tmp = fs::temp_directory_path() / ("sundae-balance-test-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(scratch());
    // The command's scratch folders go here, so the test sees that they are removed; its cache
    // of results too, so that no test takes another's.
    if (const char* before = std::getenv("TMPDIR")) tmpdirBefore = before;
    if (const char* before = std::getenv("XDG_CACHE_HOME")) cacheBefore = before;
    ::setenv("TMPDIR", scratch().c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (tmp / "cache").c_str(), 1);
  }
  void TearDown() override {
    for (auto [name, before] : {std::pair{"TMPDIR", &tmpdirBefore}, std::pair{"XDG_CACHE_HOME", &cacheBefore}}) {
      if (*before) {
        ::setenv(name, (*before)->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    fs::remove_all(tmp);
  }

  fs::path scratch() const { return tmp / "scratch"; }

  SpawnRequest Request(const std::vector<std::string>& args) {
    SpawnRequest request;
    request.argv = {Program()};
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.stderrPath = (tmp / "stderr.txt").string();
    return request;
  }
  Outcome Balance(const std::vector<std::string>& args) {
    Outcome r;
    Spawned spawned;
    std::string error;
    if (!Subprocess::Spawn(Request(args), spawned, error)) {
      ADD_FAILURE() << error;
      return r;
    }
    r.status = Subprocess::Wait(spawned.pid);
    r.err = ReadFile(tmp / "stderr.txt");
    return r;
  }
  // The game's content with the three scoops a new player owns made bad pieces: the first
  // order always asks for one, and a stack with a bad piece never wins.
  fs::path UnwinnableContent() {
    fs::path content = tmp / "unwinnable";
    fs::copy(fs::path(SUNDAE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path file = content / "assets" / "catalog" / "icecreams.json";
    nlohmann::json catalog = nlohmann::json::parse(ReadFile(file));
    for (auto& asset : catalog["assets"]) {
      const std::string name = asset["name"];
      if (name == "VanillaScoop" || name == "StrawberryScoop" || name == "ChocolateScoop")
        asset["settings"]["m_isBadItem"] = true;
    }
    std::ofstream(file) << catalog.dump(2);
    return content;
  }
  bool ScratchIsEmpty() const { return fs::is_empty(scratch()); }
  // Processes whose command line names the scratch folder: workers left behind.
  int WorkersLeft() const {
    int left = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string cmdline = ReadFile(entry.path() / "cmdline");
      if (cmdline.find(scratch().string()) != std::string::npos) ++left;
    }
    return left;
  }

  // Kills the workers a command started (their command lines name the scratch folder).
  void KillWorkers() const {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      if (ReadFile(entry.path() / "cmdline").find(scratch().string()) != std::string::npos)
        ::kill(std::stoi(name), SIGKILL);
    }
  }
  // The highest player number whose data folder is in a scratch folder, 0 for none.
  int PlayerNow() const {
    int player = 0;
    std::error_code ec;
    for (const auto& run : fs::directory_iterator(scratch(), ec)) {
      for (const auto& entry : fs::directory_iterator(run.path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("player-", 0) != 0 || !entry.is_directory(ec)) continue;
        const std::string number = name.substr(7);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
          player = std::max(player, std::stoi(number));
      }
    }
    return player;
  }
  // Holds a command still until the kernel says it is stopped; false if it has ended.
  static bool HoldStill(pid_t pid) {
    ::kill(pid, SIGSTOP);
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    return info.si_code == CLD_STOPPED;
  }

  // A copy of the game's content, with the adverts' fill rate set to `fill`.
  fs::path ContentWithFill(const std::string& name, double fill) {
    fs::path content = tmp / name;
    fs::copy(fs::path(SUNDAE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path file = content / "settings" / "ads.json";
    nlohmann::json ads = nlohmann::json::parse(ReadFile(file));
    ads["localProvider"]["fillRate"] = fill;
    std::ofstream(file) << ads.dump(2);
    return content;
  }

  fs::path tmp;
  std::optional<std::string> tmpdirBefore;
  std::optional<std::string> cacheBefore;
};

// The players a run played, as its last progress line counts them: "4/4 players".
std::string PlayersPlayed(const std::string& err) {
  const size_t done = err.rfind(" players ");
  if (done == std::string::npos) return "";
  const size_t start = err.rfind(' ', done - 1);
  return err.substr(start + 1, done - start - 1);
}

// The files of a run and of its shards merged, byte for byte.
void ExpectSameFiles(const fs::path& a, const fs::path& b) {
  for (const char* file : {"levels.csv", "summary.csv", "report.html"}) {
    SCOPED_TRACE(file);
    const std::string text = ReadFile(a / file);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(text == ReadFile(b / file)) << "the files differ";
  }
}

TEST_F(BalanceCommandTest, TheSameSeedWritesTheSameFilesWhateverTheNumberOfWorkers) {
  const Outcome a = Balance({"--seed", "7", "balance", "--players", "2", "--levels", "3", "--bot", "skilled", "--jobs",
                             "2", "--out", (tmp / "a").string()});
  ASSERT_EQ(a.status, 0) << a.err;
  const Outcome b = Balance({"--seed", "7", "balance", "--players", "2", "--levels", "3", "--bot", "skilled", "--jobs",
                             "1", "--out", (tmp / "b").string()});
  ASSERT_EQ(b.status, 0) << b.err;
  for (const char* file : {"levels.csv", "summary.csv", "report.html"}) {
    SCOPED_TRACE(file);
    const std::string text = ReadFile(tmp / "a" / file);
    // Needed beside the comparison: ReadFile gives an empty text for a missing file, so two
    // missing files would compare equal.
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(text == ReadFile(tmp / "b" / file)) << "the files differ";
  }
  const auto rows = ReadCsv(tmp / "a" / "levels.csv");
  // One bot on one content folder with 2 players and 3 levels gives 2 * 3 = 6 rows.
  ASSERT_EQ(rows.size(), 6u) << "one row per player and level";
  for (const auto& row : rows) {
    EXPECT_EQ(row.at("bot"), "skilled");
    EXPECT_EQ(row.at("content"), "content");
  }
  // Rows run player by player, so 0 to 2 belong to the first player and 3 is where the second
  // begins.
  EXPECT_NE(rows[0].at("seed"), rows[3].at("seed")) << "each player has a seed of its own";
  EXPECT_TRUE(ScratchIsEmpty());
}

TEST_F(BalanceCommandTest, AnUnwinnableFirstLevelShowsAsAWinRateOfZeroInTheComparison) {
  const fs::path unwinnable = UnwinnableContent();
  const Outcome r = Balance({"balance", "--players", "2", "--levels", "3", "--bot", "skilled", "--compare",
                             unwinnable.string(), "--out", (tmp / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::map<std::string, std::string>> byLevel;  // by "content level"
  for (const auto& row : ReadCsv(tmp / "out" / "summary.csv")) byLevel[row.at("content") + " " + row.at("level")] = row;
  // Asserted before the lookups below, because operator[] on a map would quietly add an empty row
  // for a missing key.
  ASSERT_TRUE(byLevel.count("unwinnable 1"));
  EXPECT_EQ(byLevel["unwinnable 1"]["win_rate"], "0");
  // A player who loses stays on level 1, so the 3 levels asked for become 3 attempts at it, and 2
  // players make 6. For the same reason there is no row for level 2.
  EXPECT_EQ(byLevel["unwinnable 1"]["attempts"], "6") << "every attempt is a replay of level 1";
  EXPECT_FALSE(byLevel.count("unwinnable 2"));
  ASSERT_TRUE(byLevel.count("content 1"));
  EXPECT_GT(std::stod(byLevel["content 1"]["win_rate"]), 0);

  // The page's table of differences shows the lost first level.
  const std::string page = ReadFile(tmp / "out" / "report.html");
  const size_t table = page.find("Biggest differences");
  ASSERT_NE(table, std::string::npos);
  // The search starts at the table's heading, so the same cells earlier in the page cannot match.
  // The text is then cut at the end of this row, which keeps the next check from finding its cells
  // in another row.
  const size_t row = page.find("<tr><td>Win rate</td><td>skilled</td><td>level 1</td>", table);
  ASSERT_NE(row, std::string::npos) << page.substr(table, 3000);
  const std::string cells = page.substr(row, page.find("</tr>", row) - row);
  EXPECT_NE(cells.find("<td class=\"n\">0%</td><td class=\"n\">\xE2\x96\xBC"), std::string::npos) << cells;
  EXPECT_NE(page.find("skilled \xC2\xB7 unwinnable"), std::string::npos) << "the charts name both folders";
}

TEST_F(BalanceCommandTest, TheReportRendersInHeadlessChromiumWithEveryChartDrawn) {
  const Outcome r =
      Balance({"balance", "--players", "2", "--levels", "4", "--shop-every", "1", "--out", (tmp / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  HeadlessChromium browser((tmp / "profile").string());
  ASSERT_TRUE(browser.ok()) << browser.error();
  ASSERT_TRUE(browser.Open("file://" + (tmp / "out" / "report.html").string(), 1100, 900)) << browser.error();
  const nlohmann::json found = browser.Evaluate(R"(({
    charts: [...document.querySelectorAll('figure.chart svg')].map(svg => {
      const box = svg.getBoundingClientRect();
      return { id: svg.closest('section').id, x: box.x + scrollX, y: box.y + scrollY, w: box.width, h: box.height };
    }),
    fetched: performance.getEntriesByType('resource').length
  }))");
  ASSERT_TRUE(found.is_object()) << browser.error();
  EXPECT_EQ(found["fetched"], 0) << "the page loads nothing";
  std::vector<std::string> ids;
  for (const auto& chart : found["charts"]) ids.push_back(chart["id"]);
  EXPECT_EQ(ids, (std::vector<std::string>{"win-rate", "wins-without-revive", "first-loss", "revived-wins",
                                           "coins-held", "coins-per-minute", "unlocks", "attempts", "minutes",
                                           "steering", "adverts", "fullscreen-adverts", "interstitial-gaps"}));
  // In four levels a player may see fewer than two interstitials: that chart may say so instead.
  const std::string page = ReadFile(tmp / "out" / "report.html");
  const bool noGaps = page.find("No player saw two interstitials") != std::string::npos;
  for (const auto& chart : found["charts"]) {
    const std::string id = chart["id"];
    SCOPED_TRACE(id);
    EXPECT_GT(chart["w"].get<double>(), 600);
    EXPECT_GT(chart["h"].get<double>(), 250);
    const std::string png = browser.Screenshot(chart["x"], chart["y"], chart["w"], chart["h"]);
    ASSERT_FALSE(png.empty()) << browser.error();
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                  static_cast<int>(png.size()), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // Ink (axes, text) and the skilled bot's blue (the data itself) must both be there.
    int ink = 0, blue = 0;
    for (int i = 0; i < w * h; ++i) {
      const unsigned char* p = pixels + 3 * static_cast<size_t>(i);
      ink += p[0] < 200 && p[1] < 200 && p[2] < 200;
      blue += std::abs(p[0] - 0x1f) < 40 && std::abs(p[1] - 0x66) < 40 && std::abs(p[2] - 0xb5) < 40;
    }
    stbi_image_free(pixels);
    EXPECT_GT(ink, w * h / 200) << "axes and labels";
    if (id != "interstitial-gaps" || !noGaps) {
      EXPECT_GT(blue, 40) << "the bot's data";
    }
  }
}

// With one worker at a time the command gives each player a data folder "player-N" in its
// scratch folder and removes it when that player ends, before the next one starts. So while the
// command is held still (SIGSTOP), a folder player-2 to player-39 means some players are done and
// the rest are still to play: the Ctrl-C is sent in exactly that state, however fast the machine.
TEST_F(BalanceCommandTest, CtrlCStopsTheWorkersRemovesTheScratchFolderAndWritesWhatWasGathered) {
  constexpr int kPlayers = 40;
  constexpr int kLevels = 3;
  SpawnRequest request =
      Request({"balance", "--players", std::to_string(kPlayers), "--levels", std::to_string(kLevels), "--bot",
               "skilled", "--jobs", "1", "--shop-every", "0", "--out", (tmp / "out").string()});
  Spawned spawned;
  std::string error;
  ASSERT_TRUE(Subprocess::Spawn(request, spawned, error)) << error;
  int seen = 0;
  // A safety net only: the state comes as soon as the first player's levels are played.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (seen < 2 && std::chrono::steady_clock::now() < until) {
    if (!HoldStill(spawned.pid)) break;  // it ended before the test looked
    seen = PlayerNow();
    if (seen >= 2) ::kill(spawned.pid, SIGINT);  // waits in the command's queue until it goes on
    ::kill(spawned.pid, SIGCONT);
    if (seen < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int status = Subprocess::Wait(spawned.pid);
  const std::string err = ReadFile(request.stderrPath);
  ASSERT_GE(seen, 2) << "no player was done while the command was seen running\n" << err;
  ASSERT_LT(seen, kPlayers) << "the command was at its last player when first seen\n" << err;
  EXPECT_EQ(status, 130) << err;
  EXPECT_NE(err.find("with what was gathered before the stop"), std::string::npos) << err;
  const auto rows = ReadCsv(tmp / "out" / "levels.csv");
  EXPECT_GE(rows.size(), static_cast<size_t>(kLevels)) << "the first player's levels";
  EXPECT_LT(rows.size(), static_cast<size_t>(kLevels * kPlayers));
  EXPECT_NE(ReadFile(tmp / "out" / "report.html").find("stopped before every player was done"), std::string::npos);
  EXPECT_TRUE(ScratchIsEmpty());
  EXPECT_EQ(WorkersLeft(), 0);
}

// With no advert ever filled no player can watch the revive's video: every level is won or
// lost at the first judgement, and the key figures say so on standard error at the end.
TEST_F(BalanceCommandTest, TheAdvertsFillRateGoesToEveryPlayerAndTheKeyFiguresEndTheRun) {
  const Outcome r = Balance({"balance", "--players", "2", "--levels", "3", "--bot", "skilled", "--ads-fill", "0",
                             "--shop-every", "0", "--out", (tmp / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = ReadCsv(tmp / "out" / "levels.csv");
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& row : rows) {
    EXPECT_EQ(row.at("revived"), "false");
    EXPECT_EQ(row.count("adverts_interstitial") ? row.at("adverts_interstitial") : "0", "0");
    EXPECT_GT(std::stod(row.at("steer_s")), 1.0) << "every level is run to its finish line";
  }
  for (const auto& row : ReadCsv(tmp / "out" / "summary.csv")) {
    EXPECT_EQ(row.at("adverts_total"), "0");
    EXPECT_EQ(row.at("wins_revived"), "0");
    EXPECT_EQ(row.at("wins_without_revive"), row.at("wins"));
  }
  EXPECT_NE(ReadFile(tmp / "out" / "report.html").find("advert fill rate 0"), std::string::npos);
  // The table comes before the line that names the files, with the target beside each figure.
  // Without adverts the figures without the revive are judged; the adverts' own are shown only.
  const size_t table = r.err.find("key figures against their targets");
  ASSERT_NE(table, std::string::npos) << r.err;
  EXPECT_LT(table, r.err.find("sundae balance: wrote"));
  auto lineOf = [&](const std::string& measure) {
    const size_t row = r.err.find(measure, table);
    return row == std::string::npos ? std::string() : r.err.substr(row, r.err.find('\n', row) - row);
  };
  const std::string adverts = lineOf("Full-screen adverts per level");
  EXPECT_NE(adverts.find("\xE2\x89\xA4 0.6 (judged with adverts filling)"), std::string::npos) << adverts;
  EXPECT_EQ(adverts.find("\xE2\x9C\x93"), std::string::npos) << adverts;
  EXPECT_EQ(adverts.find("\xE2\x9C\x97"), std::string::npos) << adverts;
  const std::string wins = lineOf("Wins without the revive, all levels");
  EXPECT_TRUE(wins.find("\xE2\x9C\x93") != std::string::npos || wins.find("\xE2\x9C\x97") != std::string::npos)
      << "judged: " << wins;
}

// A bot the autoplay does not know makes every player fail: the run says so, on standard
// error and on the page, and still writes all three files, whose charts say there is no data.
TEST_F(BalanceCommandTest, PlayersThatFailAreReportedAndTheFilesAreStillWritten) {
  const Outcome r =
      Balance({"balance", "--players", "2", "--levels", "2", "--bot", "nobody", "--out", (tmp / "out").string()});
  // Differs from the 2 of refused arguments: the command was accepted and ran, but its players
  // failed.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("nobody player 1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the autoplay ended with exit status 2"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadCsv(tmp / "out" / "levels.csv").empty());
  const std::string page = ReadFile(tmp / "out" / "report.html");
  EXPECT_NE(page.find("2 players stopped with an error"), std::string::npos);
  EXPECT_NE(page.find("No level was played"), std::string::npos);
  EXPECT_TRUE(ScratchIsEmpty());
}

// A second run on a folder another run is writing into says which process holds it and
// leaves the folder to the first.
TEST_F(BalanceCommandTest, ASecondRunOnTheSameFolderIsRefusedAndNamesTheFirst) {
  const std::string out = (tmp / "out").string();
  SpawnRequest first = Request({"balance", "--players", "40", "--levels", "3", "--bot", "skilled", "--jobs", "1",
                                "--shop-every", "0", "--out", out});
  first.stderrPath = (tmp / "first.txt").string();
  Spawned spawned;
  std::string error;
  ASSERT_TRUE(Subprocess::Spawn(first, spawned, error)) << error;
  // The first run makes its scratch folder once it holds the output folder; then it is held still.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ScratchIsEmpty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(spawned.pid, SIGSTOP);
  const Outcome second = Balance({"balance", "--players", "1", "--levels", "1", "--bot", "skilled", "--out", out});
  ::kill(spawned.pid, SIGINT);
  ::kill(spawned.pid, SIGCONT);
  const int firstStatus = Subprocess::Wait(spawned.pid);
  EXPECT_EQ(second.status, 1) << second.err;
  EXPECT_NE(second.err.find("in use by another sundae balance (process " + std::to_string(spawned.pid) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(firstStatus, 130) << ReadFile(first.stderrPath);
  EXPECT_NE(ReadFile(tmp / "out" / "report.html").find("stopped before every player was done"), std::string::npos)
      << "the first run's files are its own";
  EXPECT_EQ(WorkersLeft(), 0);
}

// A folder with files of someone else's is never written into; one the command wrote itself
// is taken again.
TEST_F(BalanceCommandTest, AFolderNotWrittenBySundaeBalanceIsRefused) {
  const fs::path foreign = tmp / "notes";
  fs::create_directories(foreign);
  std::ofstream(foreign / "plan.txt") << "my plan";
  const Outcome r =
      Balance({"balance", "--players", "1", "--levels", "1", "--bot", "skilled", "--out", foreign.string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("not empty and was not written by sundae balance"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(foreign / "plan.txt"), "my plan");
  EXPECT_FALSE(fs::exists(foreign / "levels.csv"));

  const std::vector<std::string> run = {"balance", "--players",           "1", "--levels", "1", "--bot", "skilled",
                                        "--out",   (tmp / "own").string()};
  ASSERT_EQ(Balance(run).status, 0);
  const Outcome again = Balance(run);
  EXPECT_EQ(again.status, 0) << again.err;
}

// Links planted in the output folder, in the files' places or their neighbours', are replaced,
// never written through.
TEST_F(BalanceCommandTest, TheFilesAreWrittenWithoutFollowingLinks) {
  const fs::path out = tmp / "out";
  const std::vector<std::string> run = {"balance", "--players", "1",     "--levels",  "1",
                                        "--bot",   "skilled",   "--out", out.string()};
  ASSERT_EQ(Balance(run).status, 0);
  const char* const planted[] = {"levels.csv.part", "summary.csv", "report.html.part"};
  for (const char* name : planted) {
    const fs::path victim = tmp / (std::string("victim-") + name);
    std::ofstream(victim) << "keep";
    fs::remove(out / name);
    fs::create_symlink(victim, out / name);
  }
  const Outcome r = Balance(run);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : planted) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(tmp / (std::string("victim-") + name)), "keep");
  }
  for (const char* file : {"levels.csv", "summary.csv", "report.html"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(fs::is_symlink(out / file));
    EXPECT_FALSE(ReadFile(out / file).empty());
  }
}

// A shard stopped half-way (killed as a scheduler kills a job, or asked to stop) leaves no
// finished shard: the merge names it and writes nothing; run again, it lets the merge make
// one machine's files, byte for byte. Both write them from the players' lines kept on disk, in
// the run's order: the single run's players end in any order (three at a time), and each
// shard's file holds a block of players of each bot.
TEST_F(BalanceCommandTest, AShardStoppedHalfWayIsNamedByTheMergeUntilItIsRunAgain) {
  const std::vector<std::string> run = {"--seed", "3",     "balance",        "--players",    "6", "--levels",
                                        "2",      "--bot", "skilled,novice", "--shop-every", "1"};
  auto with = [&run](std::vector<std::string> more) {
    more.insert(more.begin(), run.begin(), run.end());
    return more;
  };
  ASSERT_EQ(Balance(with({"--jobs", "3", "--out", (tmp / "single").string()})).status, 0);
  auto shardDir = [this](int k) { return (tmp / ("shard-" + std::to_string(k))).string(); };
  const std::vector<std::string> merge = {
      "balance", "merge", shardDir(0), shardDir(1), shardDir(2), "--out", (tmp / "merged").string()};
  for (int k : {0, 2}) ASSERT_EQ(Balance(with({"--shard", std::to_string(k) + "/3", "--out", shardDir(k)})).status, 0);

  const struct {
    int signal;
    const char* says;
  } stops[] = {{SIGKILL, "did not finish"}, {SIGTERM, "was stopped before every player was done"}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.signal);
    // Shard 1 plays players 3 and 4 of each bot, one at a time: stopped once the second has begun.
    SpawnRequest request = Request(with({"--shard", "1/3", "--jobs", "1", "--out", shardDir(1)}));
    Spawned spawned;
    std::string error;
    ASSERT_TRUE(Subprocess::Spawn(request, spawned, error)) << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    bool held = false;
    while (std::chrono::steady_clock::now() < until) {
      if (!HoldStill(spawned.pid)) break;
      if (PlayerNow() >= 2) {
        held = true;
        break;
      }
      ::kill(spawned.pid, SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(held) << "the shard ended before its second player was seen\n" << ReadFile(request.stderrPath);
    if (stop.signal == SIGKILL) KillWorkers();  // the whole job, as a scheduler kills it
    ::kill(spawned.pid, stop.signal);
    ::kill(spawned.pid, SIGCONT);
    Subprocess::Wait(spawned.pid);
    // A killed shard leaves its scratch folder behind: gone, so the next look sees only the next shard's.
    for (const auto& left : fs::directory_iterator(scratch())) fs::remove_all(left.path());

    const Outcome refused = Balance(merge);
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find(shardDir(1) + ": "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(stop.says), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(tmp / "merged" / "levels.csv")) << "nothing is written";
  }
  ASSERT_EQ(Balance(with({"--shard", "1/3", "--out", shardDir(1)})).status, 0);
  const Outcome merged = Balance(merge);
  ASSERT_EQ(merged.status, 0) << merged.err;
  ExpectSameFiles(tmp / "single", tmp / "merged");
  // In the run's order: bot by bot, player by player, level by level.
  const auto rows = ReadCsv(tmp / "merged" / "levels.csv");
  ASSERT_EQ(rows.size(), 24u) << "6 players of 2 bots, 2 levels each";
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].at("bot"), i < 12 ? "skilled" : "novice");
    EXPECT_EQ(rows[i].at("player"), std::to_string(i % 12 / 2 + 1));
    EXPECT_EQ(rows[i].at("attempt"), std::to_string(i % 2 + 1));
  }
  EXPECT_NE(merged.err.find("Wins without the revive"), std::string::npos) << "the key figures, as a run prints them";
  EXPECT_EQ(WorkersLeft(), 0);
}

// Shards that do not make one whole run are refused, naming the one at fault.
TEST_F(BalanceCommandTest, TheMergeTakesOnlyTheShardsOfOneWholeRun) {
  auto shard = [this](int k, const char* seed) {
    std::string dir = (tmp / ("seed-" + std::string(seed) + "-shard-" + std::to_string(k))).string();
    const Outcome r = Balance({"--seed", seed, "balance", "--players", "2", "--levels", "1", "--bot", "skilled",
                               "--shard", std::to_string(k) + "/2", "--out", dir});
    EXPECT_EQ(r.status, 0) << r.err;
    return dir;
  };
  const std::string a0 = shard(0, "5"), a1 = shard(1, "5"), b1 = shard(1, "6");
  const std::string cut = (tmp / "cut").string();
  fs::copy(a1, cut);
  {
    std::string players = ReadFile(fs::path(cut) / "players.jsonl");
    std::ofstream(fs::path(cut) / "players.jsonl") << players.substr(0, players.size() / 2);
  }
  const std::string out = (tmp / "merged").string();
  const struct {
    std::vector<std::string> shards;
    std::string says;
  } cases[] = {
      {{a0}, "shard 1 of 2 missing"},
      {{a0, a1, a1}, a1 + " (shard 1 of 2) is named twice"},
      {{a0, b1}, b1 + " (shard 1 of 2) belongs to another run than " + a0 + " (settings.seed: 5 and 6)"},
      {{a0, cut}, cut + ": players.jsonl is not the one its manifest was written with"},
      {{a0, (tmp / "none").string()}, (tmp / "none").string() + ": not a folder"},
      {{a0, a1, "--out", a1}, "--out: " + a1 + " is one of the shard folders"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"balance", "merge"};
    args.insert(args.end(), c.shards.begin(), c.shards.end());
    if (std::find(args.begin(), args.end(), "--out") == args.end()) args.insert(args.end(), {"--out", out});
    const Outcome r = Balance(args);
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(fs::path(out) / "levels.csv"));
  }
  const Outcome r = Balance({"balance", "merge", a1, a0, "--out", out});
  EXPECT_EQ(r.status, 0) << r.err << " (the order of the shards does not matter)";
}

// A comparison keeps each folder's results; the next one with a folder unchanged (the same
// program, content and settings) takes them and plays only the other folder, with the files
// a full run writes.
TEST_F(BalanceCommandTest, ASecondComparisonPlaysOnlyTheFolderThatChanged) {
  const fs::path base = ContentWithFill("base", 0.9);
  const fs::path first = ContentWithFill("first", 0.5);
  const fs::path second = ContentWithFill("second", 0.6);
  auto compare = [&](const fs::path& other, const std::string& out, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--content-dir", base.string(), "--seed",       "4",     "balance",
                                     "--players",     "2",           "--levels",     "2",     "--bot",
                                     "skilled",       "--compare",   other.string(), "--out", (tmp / out).string()};
    args.insert(args.end(), more.begin(), more.end());
    return Balance(args);
  };
  const std::string fromCache = "come from the cache";
  const Outcome one = compare(first, "one");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.err.find(fromCache), std::string::npos) << one.err;
  EXPECT_EQ(PlayersPlayed(one.err), "4/4");

  const Outcome two = compare(second, "two");
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_NE(two.err.find("the players of base " + fromCache), std::string::npos) << two.err;
  EXPECT_EQ(two.err.find("the players of second " + fromCache), std::string::npos) << two.err;
  EXPECT_EQ(PlayersPlayed(two.err), "2/2") << "only the changed folder's players play";
  const Outcome full = compare(second, "full", {"--no-cache"});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(PlayersPlayed(full.err), "4/4");
  ExpectSameFiles(tmp / "full", tmp / "two");

  // A changed byte in the base folder: its results are played again; the other folder's are kept.
  std::ofstream(base / "settings" / "ads.json", std::ios::app) << "\n";
  const Outcome three = compare(second, "three");
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.err.find("the players of base " + fromCache), std::string::npos) << three.err;
  EXPECT_NE(three.err.find("the players of second " + fromCache), std::string::npos) << three.err;

  // Damaged entries are never used: the run says so and plays.
  for (const auto& entry : fs::directory_iterator(tmp / "cache" / "sundae-run" / "balance")) {
    const std::string text = ReadFile(entry.path());
    std::ofstream(entry.path()) << text.substr(0, text.size() - 10);
  }
  const Outcome four = compare(second, "four");
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_NE(four.err.find("cannot be used"), std::string::npos) << four.err;
  EXPECT_EQ(PlayersPlayed(four.err), "4/4");
  ExpectSameFiles(tmp / "three", tmp / "four");
}

TEST_F(BalanceCommandTest, WrongArgumentsAreRefused) {
  const std::string out = (tmp / "out").string();
  std::ofstream(tmp / "a-file") << "not a folder";
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"balance", "--levels", "2", "--out", out}, "--players"},
      {{"balance", "--players", "0", "--levels", "2", "--out", out}, "--players"},
      {{"balance", "--players", "1", "--levels", "2"}, "--out"},
      {{"balance", "--players", "1", "--levels", "2", "--jobs", "0", "--out", out}, "--jobs"},
      {{"balance", "--players", "1", "--levels", "2", "--ads-fill", "1.5", "--out", out}, "--ads-fill"},
      {{"balance", "--players", "1", "--levels", "2", "--bot", "Skilled;rm", "--out", out}, "not a bot name"},
      {{"balance", "--players", "1", "--levels", "2", "--bot", "skilled,skilled", "--out", out}, "named twice"},
      {{"balance", "--players", "1", "--levels", "2", "--bot", "novice,,skilled", "--out", out}, "empty bot name"},
      {{"balance", "--players", "1", "--levels", "2", "--bot", "novice,", "--out", out}, "empty bot name"},
      {{"--seed", "-1", "balance", "--players", "1", "--levels", "2", "--out", out}, "--seed"},
      {{"--seed", "18446744073709551616", "balance", "--players", "1", "--levels", "2", "--out", out}, "--seed"},
      {{"balance", "--players", "1", "--levels", "2", "--out", ""}, "--out: the folder's name is empty"},
      {{"balance", "--players", "1", "--levels", "2", "--out", "/"}, "is the root folder"},
      {{"balance", "--players", "1", "--levels", "2", "--out", (tmp / "a-file").string()}, "is not a folder"},
      {{"balance", "--players", "2", "--levels", "2", "--shard", "2/2", "--out", out}, "--shard: \"2/2\" is not K/N"},
      {{"balance", "--players", "2", "--levels", "2", "--shard", "1", "--out", out}, "--shard"},
      {{"balance", "--players", "2", "--levels", "2", "--shard", "0/3", "--out", out}, "3 shards for 2 players"},
      {{"balance", "merge", "--out", out}, "SHARD_DIR is required"},
      {{"balance", "--players", "1", "--levels", "2", "--compare", (tmp / "none").string(), "--out", out},
       "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome r = Balance(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(out)) << "nothing is written for a refused command";
}

}  // namespace
}  // namespace sundae
