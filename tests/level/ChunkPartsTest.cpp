// What the chunk sheet says a chunk holds, read from the shipped chunks as built: holders by
// the kind they present, and stations, pits, pourers and obstacles, each with its place; a
// station's own pourer is not a part of its own; a part beyond where the finish stands in a
// level's last chunk says so.
#include <gtest/gtest.h>

#include "level/ChunkParts.h"
#include "platform/World.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"

namespace sundae::test {
namespace {

TEST(ChunkPartsTest, TheShippedChunksTellTheirHoldersAndStations) {
  World world;
  const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content", false);
  ASSERT_TRUE(report.ok());
  struct Case {
    const char* chunk;
    std::vector<std::string> holders, stations;
  };
  const Case cases[] = {
      {"HolderChunks/Icecreams/7", {"scoop or fruit holder at x 0, z 1.5"}, {"pit at x -0.6, z 0.6"}},
      {"HolderChunks/Icecreams/3",
       {"scoop or fruit holder at x 0, z 0.5"},
       {"obstacle at x 0, z 4.6 (past the finish if last)"}},
      {"HolderChunks/Icecreams/5", {"scoop or fruit holder at x 0, z 2.1"}, {"sauce pourer at x -0.6, z 3"}},
      {"HolderChunks/Sauces/2", {"sauce holder at x 0, z 1"}, {"sauce zone at x -0.6, z 2.9"}},
  };
  // Built, never awoken: the parts are what the template places.
  world.BeginBuild();
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    const Template* chunk = LoadTemplate(world, c.chunk);
    ASSERT_NE(chunk, nullptr);
    z += 10;  // anywhere on the track: places are the chunk's own
    const ChunkParts parts = ChunkParts::Of(Instantiate(world, *chunk, nullptr, Vec3(0, 0, z), Quat(1, 0, 0, 0)));
    EXPECT_EQ(parts.holders, c.holders);
    EXPECT_EQ(parts.stations, c.stations);
  }
  world.EndBuild();
}

}  // namespace
}  // namespace sundae::test
