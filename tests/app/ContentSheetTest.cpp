// `sundae content sheet`: the page with every chosen chunk's pictures from above and from the
// follow camera, its holders and stations and each bot's figures; drawn without a display on
// SDL's off-screen driver. And the page itself: the hardest and easiest chunk named at the
// top, every text of the content escaped.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "SundaeProgram.h"
#include "app/ChunkSheetPage.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ContentSheetTest : public ::testing::Test {
 protected:
  fs::path tmp = fs::temp_directory_path() / ("sundae-sheet-test-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(tmp);
    fs::create_directories(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }
};

TEST_F(ContentSheetTest, WritesThePageWithPicturesPartsAndFiguresOfEachChunk) {
  const fs::path out = tmp / "sheet";
  // The GL driver keeps allocations to the end of the program that are not ours: the drawing
  // tests stay out of the leak check for that too.
  const RunResult r =
      Sundae("content sheet --out '" + out.string() +
                 "' --players 2 --jobs 2 --chunk HolderChunks/Icecreams/7 --chunk HolderChunks/Sauces/2",
             "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string page = ReadText(out / "index.html");
  for (const char* chunk : {"HolderChunks/Icecreams/7", "HolderChunks/Sauces/2"}) {
    SCOPED_TRACE(chunk);
    EXPECT_NE(page.find("<tr id=\"" + std::string(chunk) + "\">"), std::string::npos);
    std::string stem = chunk;
    std::replace(stem.begin(), stem.end(), '/', '-');
    std::set<size_t> sizes;
    for (const char* view : {"-above.png", "-follow.png"}) {
      const fs::path picture = out / "pictures" / (stem + view);
      EXPECT_NE(page.find("pictures/" + stem + view), std::string::npos);
      int w = 0, h = 0, n = 0;
      unsigned char* px = stbi_load(picture.c_str(), &w, &h, &n, 4);
      ASSERT_NE(px, nullptr) << picture;
      EXPECT_EQ(w, 540);
      EXPECT_EQ(h, 960);
      std::set<int> colours;
      constexpr size_t kEvery97thPixel = size_t{4} * 97;
      for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h) * 4; i += kEvery97thPixel)
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
      stbi_image_free(px);
      EXPECT_GT(colours.size(), 30u) << "a picture of something, not one colour: " << picture;
      sizes.insert(fs::file_size(picture));
    }
    EXPECT_EQ(sizes.size(), 2u) << "two different views";
  }
  // Each row lists what its chunk holds (the places are the designers' to tune).
  auto row = [&](const std::string& chunk) {
    const size_t at = page.find("<tr id=\"" + chunk + "\">");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</tr>", at) - at);
  };
  EXPECT_NE(row("HolderChunks/Icecreams/7").find("<li>scoop or fruit holder at x "), std::string::npos);
  EXPECT_NE(row("HolderChunks/Sauces/2").find("<li>sauce holder at x "), std::string::npos);
  // Both bots' three figures on both rows: won, without revive, pickups.
  const std::regex figure(R"(<td class="fig"[^>]*>[0-9.]+( %)?)");
  EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), figure), std::sregex_iterator()), 12);
  EXPECT_NE(page.find("<li><b>novice</b>: "), std::string::npos) << "the novice's hardest and easiest chunk";
}

TEST_F(ContentSheetTest, RefusesAPathThatNamesNoChunkAndFaultyContent) {
  RunResult r = Sundae("content sheet --out '" + (tmp / "a").string() + "' --chunk HolderChunks/Nope/1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("\"HolderChunks/Nope/1\" names no chunk template"), std::string::npos) << r.output;
  EXPECT_EQ(Sundae("content sheet --out '" + (tmp / "a").string() + "' --bot expert").status, 2);
  EXPECT_EQ(Sundae("content sheet").status, 2) << "--out is needed";

  fs::copy(SUNDAE_SOURCE_DIR "/content", tmp / "content", fs::copy_options::recursive);
  std::ofstream(tmp / "content" / "templates" / "HolderChunks" / "Icecreams" / "7.json") << "{";
  r = Sundae("--content-dir '" + (tmp / "content").string() + "' content sheet --out '" + (tmp / "b").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("templates/HolderChunks/Icecreams/7.json"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(tmp / "b" / "index.html"));
}

TEST(ChunkSheetPageTest, NamesTheHardestAndEasiestChunkAndEscapesTheContentsTexts) {
  ChunkSheet sheet;
  sheet.contentDir = "/c<o>ntent";
  sheet.players = 2;
  sheet.levels = 1;
  sheet.bots = {"novice"};
  ChunkSheetRow hard;
  hard.path = "HolderChunks/A/1";
  hard.bots["novice"] = {.levels = 4, .wins = 1, .cleanWins = 0, .pickups = 10};
  hard.holders = {"scoop <b>holder</b> & co"};
  ChunkSheetRow easy;
  easy.path = "HolderChunks/A/2";
  easy.bots["novice"] = {.levels = 4, .wins = 4, .cleanWins = 3, .pickups = 22};
  ChunkSheetRow unplayed;
  unplayed.path = "HolderChunks/A/3";
  unplayed.pictureProblem = "no \"pictures\"";
  sheet.rows = {hard, easy, unplayed};
  std::ostringstream out;
  WriteChunkSheetPage(sheet, out);
  const std::string page = out.str();
  EXPECT_NE(page.find("hardest <a href=\"#HolderChunks/A/1\">HolderChunks/A/1</a> (25 % won, 0 % without revive), "
                      "easiest <a href=\"#HolderChunks/A/2\">HolderChunks/A/2</a> (100 % won, 75 % without revive)"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("scoop &lt;b&gt;holder&lt;/b&gt; &amp; co"), std::string::npos);
  EXPECT_NE(page.find("/c&lt;o&gt;ntent"), std::string::npos);
  EXPECT_NE(page.find("no &quot;pictures&quot;"), std::string::npos);
  EXPECT_NE(page.find(">75 %<"), std::string::npos) << "3 of 4 won without the revive";
  EXPECT_NE(page.find(">5.5<"), std::string::npos) << "22 pickups over 4 levels";
  EXPECT_NE(page.find("no levels played"), std::string::npos);
  EXPECT_EQ(page.find("<b>holder</b>"), std::string::npos);

  // The revive tells apart chunks that every player wins; all alike are said to be alike.
  sheet.rows[0].bots["novice"] = {.levels = 4, .wins = 4, .cleanWins = 1, .pickups = 8};
  out.str("");
  WriteChunkSheetPage(sheet, out);
  EXPECT_NE(out.str().find("hardest <a href=\"#HolderChunks/A/1\">"), std::string::npos) << out.str();
  sheet.rows[0].bots["novice"] = sheet.rows[1].bots["novice"];
  out.str("");
  WriteChunkSheetPage(sheet, out);
  EXPECT_NE(out.str().find("<b>novice</b>: the same on every chunk (100 % won, 75 % without revive)"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace sundae::test
