// The chunks a designer may choose (`--chunk`): every chunk template of the content folder, in
// the order a designer counts them, and a clear refusal of a path that names none.
#include <gtest/gtest.h>

#include "level/ChunkChoice.h"

namespace sundae::test {
namespace {

const std::string kContent = SUNDAE_SOURCE_DIR "/content";

TEST(ChunkChoiceTest, TheGamesChunkTemplatesComeInCountingOrder) {
  const std::vector<std::string> all = ChunkChoice::ChunkTemplates(kContent);
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(all.front(), "HolderChunks/Icecreams/1");
  EXPECT_EQ(all[1], "HolderChunks/Icecreams/2");
  EXPECT_EQ(all[9], "HolderChunks/Icecreams/10") << "10 after 9, not after 1";
  EXPECT_EQ(all.back(), "HolderChunks/Sauces/2");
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
      {{"Pieces/Vanilla"}, "chunk templates lie under \"HolderChunks/\""},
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
