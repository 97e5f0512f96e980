// The physics settings of a content folder: layer pairs that pass through each other, read
// when the content loads, with faults that name the entry.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/content/ContentLoader.h"
#include "platform/physics/PhysicsSettingsFile.h"
#include "tests/platform/ContentTestTypes.h"

namespace sundae::test {
namespace {

class PhysicsSettingsFileTest : public PhysicsTest {
 protected:
  // Each call starts a new report, so the faults belong to this text alone. The layer pairs go
  // into the fixture's world and stay there for later calls in the same test.
  ContentReport Apply(const std::string& json) {
    ContentReport report;
    PhysicsSettingsFile::Apply(world, json, report);
    return report;
  }
};

TEST_F(PhysicsSettingsFileTest, ListedPairsStopCollidingAndTheRestStillCollide) {
  const ContentReport report = Apply(R"({"ignoredLayerPairs": [[9, 9], [3, 12]]})");
  for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
  // A pair works in both directions, so [3, 12] is asked both ways round, and [9, 9] separates a
  // layer from itself. Layers 9 and 3 must still meet the layers they are not paired with.
  EXPECT_FALSE(physics().LayersCollide(9, 9));
  EXPECT_FALSE(physics().LayersCollide(3, 12));
  EXPECT_FALSE(physics().LayersCollide(12, 3));
  EXPECT_TRUE(physics().LayersCollide(9, 6));
  EXPECT_TRUE(physics().LayersCollide(3, 3));
  EXPECT_TRUE(physics().LayersCollide(0, 0));
}

// Each broken entry is named; the sound ones around it still apply.
TEST_F(PhysicsSettingsFileTest, BrokenEntriesAreNamedAndTheSoundOnesApply) {
  // Entries 0 and 7 are sound and enclose the broken ones: too few numbers, a number above 31, one
  // below 0, a text, a fraction and a bare number.
  const ContentReport report =
      Apply(R"({"ignoredLayerPairs": [[1, 2], [9], [4, 32], [-1, 5], ["6", 7], [2.5, 3], 8, [10, 11]],
                "gravity": -9.81})");
  EXPECT_FALSE(physics().LayersCollide(1, 2));
  EXPECT_FALSE(physics().LayersCollide(10, 11));
  EXPECT_TRUE(physics().LayersCollide(9, 9));
  // The text "6" must not be converted to 6, nor 2.5 cut down to 2, so pairs 6-7 and 2-3 keep
  // colliding.
  EXPECT_TRUE(physics().LayersCollide(6, 7));
  EXPECT_TRUE(physics().LayersCollide(2, 3));
  std::vector<std::string> lines;
  for (const ContentFault& f : report.faults()) lines.push_back(f.ToString());
  // The comparison is ordered. The unknown key comes first although the JSON writes it last, then
  // the list faults follow by index, counted from 0 with the sound entries included.
  const std::vector<std::string> expected = {
      "settings/physics.json: gravity: unknown key",
      "settings/physics.json: ignoredLayerPairs[1]: expected two layer numbers from 0 to 31, got [9]",
      "settings/physics.json: ignoredLayerPairs[2]: expected two layer numbers from 0 to 31, got [4,32]",
      "settings/physics.json: ignoredLayerPairs[3]: expected two layer numbers from 0 to 31, got [-1,5]",
      "settings/physics.json: ignoredLayerPairs[4]: expected two layer numbers from 0 to 31, got [\"6\",7]",
      "settings/physics.json: ignoredLayerPairs[5]: expected two layer numbers from 0 to 31, got [2.5,3]",
      "settings/physics.json: ignoredLayerPairs[6]: expected two layer numbers from 0 to 31, got 8",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(PhysicsSettingsFileTest, AFileOfTheWrongShapeIsReportedAndChangesNothing) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // The last text has a comma too many after a sound pair; that pair must not apply either.
  const Case cases[] = {
      {R"([[9, 9]])", "settings/physics.json: expected an object with \"ignoredLayerPairs\""},
      {R"({"ignoredLayerPairs": {"9": 9}})",
       "settings/physics.json: ignoredLayerPairs: expected a list of layer pairs such as [[9, 9]]"},
      {R"({"ignoredLayerPairs": [[9, 9]],})", "settings/physics.json: ignoredLayerPairs: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ContentReport report = Apply(c.json);
    ASSERT_EQ(report.faults().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message free, such as a parser's own details.
    EXPECT_EQ(report.faults()[0].ToString().rfind(c.fault, 0), 0u) << report.faults()[0].ToString();
    // The cases share one world, so a pair applied by mistake would show here.
    EXPECT_TRUE(physics().LayersCollide(9, 9));
  }
}

// Loading a content folder reads its settings file; a folder without one keeps every layer
// colliding.
TEST_F(PhysicsSettingsFileTest, LoadingAContentFolderAppliesItsSettingsFile) {
  {
    TempContentDir without;
    without.Write("scenes.json", R"({"buildOrder": []})");
    const ContentReport report = ContentLoader::Load(world, without.path());
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    EXPECT_TRUE(physics().LayersCollide(9, 9));
  }
  TempContentDir with;
  with.Write("scenes.json", R"({"buildOrder": []})");
  with.Write("settings/physics.json", R"({"ignoredLayerPairs": [[9, 9], [9, 33]]})");
  // The second load uses the same world as the first, so the difference comes from the settings
  // file. Layer 33 is above 31 and is reported, while the sound entry beside it still applies.
  const ContentReport report = ContentLoader::Load(world, with.path());
  EXPECT_TRUE(report.Mentions("ignoredLayerPairs[1]"));
  EXPECT_FALSE(physics().LayersCollide(9, 9));
}

// Colliders on a pair of layers the file lists pass through each other without a contact.
TEST_F(PhysicsSettingsFileTest, BodiesOnAnIgnoredPairFallThroughEachOther) {
  ASSERT_TRUE(Apply(R"({"ignoredLayerPairs": [[9, 9]]})").ok());
  Floor();
  // A box 0.5 high rests with its centre at 0.25, so this one starts on the floor. If the two
  // collided, the upper one would stop at 0.75, far outside the tolerance checked below.
  GameObject& lower = Object("lower", Vec3(0, 0.25f, 0), 9);
  AddBox(lower, Vec3(0.5f));
  AddBody(lower);
  GameObject& upper = Object("upper", Vec3(0, 2, 0), 9);
  AddBox(upper, Vec3(0.5f));
  AddBody(upper);
  Listen(upper);
  Seconds(2);
  EXPECT_NEAR(upper.transform().position().y, 0.25f, 0.02f) << "it lies on the floor, not on the other box";
  EXPECT_EQ(Count("upper hit lower"), 0);
  EXPECT_EQ(Count("upper hit floor"), 1);
}

}  // namespace
}  // namespace sundae::test
