// The rules a component's Reflect states beside its settings, tested on a live component: each
// broken rule is named with its setting, and the check changes no field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/content/FieldSink.h"
#include "platform/content/SettingRules.h"

namespace sundae::test {
namespace {

// States one rule of each form: a condition checked by Require, a number range, a least number of
// entries, and a range inside the rows themselves. Apart from the unset target, the defaults
// satisfy them all.
class Ruled : public Component {
 public:
  struct Row {
    int count = 1;
    void Reflect(FieldSink& f) { f.Field("count", count, FieldSink::Range<int>{1, 9}); }
  };
  Ref<GameObject> m_target;
  float m_speed = 2;
  std::vector<Row> m_rows{Row{}};

  // The messages expected below come in the order of these calls, so moving one changes the test's
  // results.
  void Reflect(FieldSink& f) override {
    f.Field("m_target", m_target);
    f.Require("m_target", static_cast<bool>(m_target), "needs a target");
    f.Field("m_speed", m_speed, FieldSink::Range<float>{0.5f, 20.0f});
    f.Field("m_rows", m_rows, FieldSink::AtLeast{1});
  }
};

class SettingRulesTest : public WorldTest {};

TEST_F(SettingRulesTest, EachBrokenRuleIsNamedWithItsSettingAndNothingChanges) {
  GameObject& target = world.CreateObject("target");
  Ruled& ruled = world.CreateObject("ruled").AddComponent<Ruled>();
  ruled.m_target = target.Self();
  EXPECT_TRUE(SettingRules::Broken(ruled).empty()) << "every rule holds";

  ruled.m_target = nullptr;
  ruled.m_speed = 0;
  // The first row keeps its default count of 1 and passes; only the second, with 12 against a
  // limit of 9, is named.
  ruled.m_rows = {Ruled::Row{}, Ruled::Row{12}};
  EXPECT_EQ(SettingRules::Broken(ruled),
            (std::vector<std::string>{"m_target: needs a target", "m_speed: expected a number from 0.5 to 20, got 0",
                                      "count: expected a whole number from 1 to 9, got 12"}));
  // The bad values are still there, not clamped to 0.5 or 9.
  EXPECT_FLOAT_EQ(ruled.m_speed, 0);
  ASSERT_EQ(ruled.m_rows.size(), 2u);
  EXPECT_EQ(ruled.m_rows[1].count, 12);

  ruled.m_rows.clear();
  // The target and speed are still broken, so only the last message concerns the rows.
  EXPECT_EQ(SettingRules::Broken(ruled).back(), "m_rows: needs at least 1 entry, got 0");

  // Taken while the target is alive, so that the setting later holds a reference to a destroyed
  // object rather than a null one.
  Ref<GameObject> kept = target.Self();
  world.Destroy(&target);
  Frames(1);
  ruled.m_target = kept;
  ruled.m_speed = 3;
  ruled.m_rows = {Ruled::Row{}};
  EXPECT_EQ(SettingRules::Broken(ruled), std::vector<std::string>{"m_target: needs a target"})
      << "a destroyed partner counts as missing";
}

}  // namespace
}  // namespace sundae::test
