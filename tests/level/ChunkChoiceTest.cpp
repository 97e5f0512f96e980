// The chunks a designer may choose (`--chunk`): every chunk template of the content folder, in
// the order a designer counts them, and a clear refusal of a path that names none.
#include <gtest/gtest.h>

#include <set>

#include "level/ChunkChoice.h"

namespace sundae::test {
namespace {

const std::string kContent = SUNDAE_SOURCE_DIR "/content";

TEST(ChunkChoiceTest, TheGamesChunkTemplatesComeInCountingOrderTheDrawnOnesFirst) {
  const std::vector<std::string> all = ChunkChoice::ChunkTemplates(kContent);
  ASSERT_GE(all.size(), 16u);
  // The 16 the generator draws from, then the level bands' own.
  EXPECT_EQ(all[0], "HolderChunks/Icecreams/1");
  EXPECT_EQ(all[1], "HolderChunks/Icecreams/2");
  EXPECT_EQ(all[9], "HolderChunks/Icecreams/10") << "10 after 9, not after 1";
  EXPECT_EQ(all[15], "HolderChunks/Sauces/2");
  for (size_t k = 16; k < all.size(); ++k) {
    EXPECT_NE(all[k].find("/HolderChunks/"), std::string::npos) << all[k];
    EXPECT_EQ(ChunkChoice::Check(kContent, {all[k]}), "") << all[k];
  }
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "each once";
}

TEST(ChunkChoiceTest, OnlyPathsOfChunkTemplatesAreTaken) {
  struct Case {
    std::vector<std::string> paths;
    const char* says;  // a part of the refusal; empty: taken
  };
  const Case cases[] = {
      {{}, ""},
      {{"HolderChunks/Icecreams/7", "HolderChunks/Sauces/2", "HolderChunks/Icecreams/7"}, ""},
      {{"HolderChunks/Icecreams/11"}, "\"HolderChunks/Icecreams/11\" names no chunk template"},
      {{"HolderChunks/Icecreams/7", "HolderChunks/Icecreams/7.json"}, "\"HolderChunks/Icecreams/7.json\""},
      {{"Pieces/Vanilla"}, "chunk templates lie in a \"HolderChunks/\" folder"},
      {{"Bands/NoSuchBand/HolderChunks/Icecreams/7"}, "names no chunk template"},
      {{"HolderChunks/../Pieces/Vanilla"}, "names no chunk template"},
      {{"/etc/passwd"}, "names no chunk template"},
      {{""}, "names no chunk template"},
  };
  for (const Case& c : cases) {
    const std::string problem = ChunkChoice::Check(kContent, c.paths);
    SCOPED_TRACE(c.paths.empty() ? "(none)" : c.paths.back());
    if (*c.says == 0)
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace sundae::test
