// What the page's address asks for: the bot, its levels and the seed, and a clear refusal of
// values the game cannot use.
#include <gtest/gtest.h>

#include "web/PageOptions.h"

namespace sundae {
namespace {

TEST(PageOptionsTest, ReadsWhatTheAddressAsks) {
  struct Case {
    const char* query;
    bool autoplay;
    int levels;
    std::optional<uint64_t> seed;
  };
  const Case cases[] = {
      {"", false, 0, std::nullopt},
      {"?", false, 0, std::nullopt},
      {"?autoplay=1&levels=3&seed=5", true, 3, 5},
      {"autoplay=true&seed=18446744073709551615", true, 0, 18446744073709551615ull},
      {"?autoplay=1&levels=1000", true, 1000, std::nullopt},
      {"?autoplay=0", false, 0, std::nullopt},
      {"?seed=0&&utm_source=mail&fbclid", false, 0, 0},  // other keys are someone else's
      {"?seed=1&seed=2", false, 0, 2},                   // the last one counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    PageOptions o;
    std::string error;
    ASSERT_TRUE(PageOptions::Parse(c.query, o, error)) << error;
    EXPECT_EQ(o.autoplay, c.autoplay);
    EXPECT_EQ(o.levels, c.levels);
    EXPECT_EQ(o.seed, c.seed);
  }
}

TEST(PageOptionsTest, RefusesValuesTheGameCannotUseAndNamesThem) {
  struct Case {
    const char* query;
    const char* names;
  };
  const Case cases[] = {
      {"?autoplay=yes", "'autoplay=yes'"},
      {"?autoplay=1&levels=0", "'levels=0'"},
      {"?autoplay=1&levels=1001", "'levels=1001'"},
      {"?autoplay=1&levels=3x", "'levels=3x'"},
      {"?autoplay=1&levels=-1", "'levels=-1'"},
      {"?autoplay=1&levels=", "'levels='"},
      {"?seed=18446744073709551616", "'seed=18446744073709551616'"},  // one past the largest
      {"?seed=%35", "'seed=%35'"},
      {"?levels=3", "without autoplay=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    PageOptions o;
    o.seed = 77;
    std::string error;
    EXPECT_FALSE(PageOptions::Parse(c.query, o, error));
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_EQ(o.seed, 77u) << "a refused address changes nothing";
  }
}

}  // namespace
}  // namespace sundae
