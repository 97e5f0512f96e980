// Content places objects on the layers the contact tests compare by the layers' names; a name
// the game does not give is a fault that lists the names it does.
#include <gtest/gtest.h>

#include "level/PhysicsLayers.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

class PhysicsLayersTest : public WorldTest {
 protected:
  // The layer an object written with `layer` (JSON) is built on; -1 when the template is refused.
  int LayerOf(const std::string& layer, ContentReport& report) {
    const Template* t = ContentLoader::AddTemplate(world.Service<AssetStore>(), "Thing" + std::to_string(++count),
                                                   R"({"name": "Thing", "layer": )" + layer + "}", report);
    return t && report.ok() ? Instantiate(*t).layer() : -1;
  }
  int count = 0;
};

TEST_F(PhysicsLayersTest, ContentNamesTheLayersTheContactTestsCompare) {
  const std::pair<const char*, int> cases[] = {
      {R"("stackPiece")", PhysicsLayers::kStackPiece},
      {R"("grainRemover")", PhysicsLayers::kGrainRemover},
      {R"("obstacle")", PhysicsLayers::kObstacle},
      {R"("finish")", PhysicsLayers::kFinish},
      {R"("pourer")", PhysicsLayers::kPourer},
      {"9", 9},
      {"0", 0},
      {"31", 31},
  };
  for (const auto& [layer, expected] : cases) {
    SCOPED_TRACE(layer);
    ContentReport report;
    EXPECT_EQ(LayerOf(layer, report), expected);
    EXPECT_TRUE(report.ok());
  }
}

TEST_F(PhysicsLayersTest, AnUnknownNameOrANumberOutOfRangeIsAFaultThatListsTheNames) {
  for (const char* layer : {R"("Obstacle")", R"("12")", "32", "-1", "2.5", "true"}) {
    SCOPED_TRACE(layer);
    ContentReport report;
    EXPECT_EQ(LayerOf(layer, report), -1);
    ASSERT_FALSE(report.ok());
    const std::string fault = report.faults().front().ToString();
    EXPECT_NE(fault.find("layer"), std::string::npos) << fault;
    EXPECT_NE(fault.find("a layer name (finish, grainRemover, obstacle, pourer, stackPiece) or a number from 0 to 31"),
              std::string::npos)
        << fault;
  }
}

}  // namespace
}  // namespace sundae::test
