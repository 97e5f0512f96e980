// What the bots' eyes and the shop's preview ask of a station, answered by the shipped
// stations: the object whose box the runner meets, whether the order asks for what it gives,
// and whether the runner stops at it.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "data/ItemData.h"
#include "data/SauceData.h"
#include "level/Holder.h"
#include "level/Machine.h"
#include "platform/physics/BoxCollider.h"

namespace sundae::test {
namespace {

class StationQuestionsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
  }
  Machine& Station(const std::string& path, Transform* parent = nullptr) {
    const Template* t = LoadTemplate(world, path);
    if (!t) throw std::runtime_error("no template " + path);
    GameObject& obj = Instantiate(world, *t, parent, Vec3(0, 0, 0), math::Identity());
    const Ref<Machine> machine = obj.GetComponentInChildren<Machine>();
    if (!machine) throw std::runtime_error(path + " holds no station");
    return *machine.Get();
  }
  const IData* Record(const std::string& name) { return store().Find<IData>(name); }
};

TEST_F(StationQuestionsTest, EachStationTellsItsContactWhatItGivesAndWhetherTheRunnerStops) {
  struct Case {
    const char* station;
    const char* gives;  // the record the order must hold for the station to give it
    bool stops;
  };
  const Case cases[] = {
      {"Pieces/MintSauce", "MintSauce", false},              // a sauce gate is passed through
      {"Stations/SauceZones/MintSauce", "MintSauce", true},  // a sauce zone pours its drops' sauce
      {"Pieces/Candy", "Candy", true},                       // an item machine lowers its item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    Machine& station = Station(c.station);
    GameObject* contact = station.ContactObject();
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->GetComponent<BoxCollider>());
    EXPECT_EQ(station.StopsRunner(), c.stops);
    const IData* record = Record(c.gives);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(station.GivesOrdered({record}), std::optional<bool>(true));
    EXPECT_EQ(station.GivesOrdered({}), std::optional<bool>(false));
  }
}

TEST_F(StationQuestionsTest, APowderZoneGivesTheOrderedPowderWhereItsHolderShowsTheOrder) {
  GameObject& slots = world.CreateObject(Holder::kOrderSlots);
  GameObject& others = world.CreateObject("OtherSlots");
  Machine& ordered = Station("Pieces/PinkSprinkles", &slots.transform());
  Machine& other = Station("Pieces/PinkSprinkles", &others.transform());
  EXPECT_TRUE(ordered.StopsRunner());
  EXPECT_EQ(ordered.GivesOrdered({}), std::optional<bool>(true));
  EXPECT_EQ(other.GivesOrdered({}), std::optional<bool>(false));
  ASSERT_NE(ordered.ContactObject(), nullptr);
  EXPECT_NE(ordered.ContactObject(), ordered.gameObject());  // the zone's box sits above its generator
}

}  // namespace
}  // namespace sundae::test
