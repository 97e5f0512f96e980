// What the chunk sheet says a chunk holds, read from a chunk built of the game's own holders
// and stations: holders by the kind they present, and stations, pits, pourers and obstacles,
// each with its place on the chunk; a station's own pourer is not a part of its own, decoration
// is none, and a part beyond where the finish stands in a level's last chunk says so.
#include <gtest/gtest.h>

#include "level/ChunkParts.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"

namespace sundae::test {
namespace {

TEST(ChunkPartsTest, AChunkTellsItsHoldersAndStationsWithTheirPlaces) {
  World world;
  ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content", false);
  ASSERT_TRUE(report.ok());
  const Template* chunk = ContentLoader::AddTemplate(world.Service<AssetStore>(), "HolderChunks/Test/1", R"({
    "name": "Chunk Test 1",
    "children": [
      {"template": "Level/Floor", "name": "Floor"},
      {"template": "Holders/Icecream", "name": "Scoops", "position": [0, 0, 0.5]},
      {"name": "Side", "position": [0.6, 0, 1], "children": [
        {"template": "Holders/Sauce", "name": "Sauces", "position": [0, 0, 0.5]}]},
      {"template": "Stations/Props/PinkPit", "name": "Pit", "position": [-0.6, 0, 1.2]},
      {"template": "Stations/SauceZones/StrawberrySauce", "name": "Zone", "position": [-0.6, 0, 2.9]},
      {"template": "Stations/Props/SaucePourer", "name": "Pourer", "position": [0.6, 0, 3]},
      {"template": "Stations/Props/Lollipop", "name": "Decoration", "position": [2, 0, 2]},
      {"template": "Stations/Props/Barrier", "name": "Off", "position": [0, 0, 2], "active": false},
      {"template": "Stations/Props/Barrier", "name": "Late", "position": [0.25, 0, 4.6]}
    ]})",
                                                     report);
  ASSERT_NE(chunk, nullptr);
  ASSERT_TRUE(report.ok());
  // Built, never awoken, anywhere on the track: the places are the chunk's own.
  world.BeginBuild();
  const ChunkParts parts = ChunkParts::Of(Instantiate(world, *chunk, nullptr, Vec3(0, 0, 40), Quat(1, 0, 0, 0)));
  world.EndBuild();
  EXPECT_EQ(parts.holders,
            (std::vector<std::string>{"scoop or fruit holder at x 0, z 0.5", "sauce holder at x 0.6, z 1.5"}));
  EXPECT_EQ(parts.stations, (std::vector<std::string>{"pit at x -0.6, z 1.2", "sauce zone at x -0.6, z 2.9",
                                                      "sauce pourer at x 0.6, z 3",
                                                      "obstacle at x 0.3, z 4.6 (past the finish if last)"}));
}

}  // namespace
}  // namespace sundae::test
