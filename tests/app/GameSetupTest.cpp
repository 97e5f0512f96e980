// A world's start-up gives the outside services the ads settings, the same way for every way
// of playing, and refuses to start on a broken settings file with words that name it.
#include <gtest/gtest.h>

#include <filesystem>

#include "TextFiles.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/OutsideServices.h"
#include "setup/AppOptions.h"
#include "setup/GameSetup.h"
#include "tests/TempDir.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

// These tests run GameSetup::Prepare on a fresh World and judge it by its return value, its error
// text and the build settings that OutsideServices then holds. Each test has its own temporary
// folder for the data folder, and for a copy of the content when it has to break a file.
class GameSetupTest : public ::testing::Test {
 protected:
  AppOptions Options(const fs::path& content) const {
    AppOptions options;
    options.contentDir = content.string();
    options.dataDir = (tmp / "data").string();
    options.seed = 1;
    return options;
  }
  // Must stay above tmp: members are initialised in declaration order, and tmp takes its path from
  // this one.
  test::TempDir folder{"sundae-setup"};
  fs::path tmp = folder.path();
};

TEST_F(GameSetupTest, TheStartUpLoadsTheAdsSettings) {
  World world;
  std::string error;
  ASSERT_TRUE(GameSetup::Prepare(world, Options(SUNDAE_SOURCE_DIR "/content"), error)) << error;
  const AdsBuildSettings* build = world.Service<OutsideServices>().buildSettings();
  ASSERT_NE(build, nullptr);
  EXPECT_NE(test::ReadText(SUNDAE_SOURCE_DIR "/content/settings/ads.json").find(build->interstitialAdUnitId),
            std::string::npos);
}

TEST_F(GameSetupTest, ABrokenAdsSettingStopsTheStartNamingTheFileAndTheSetting) {
  const fs::path content = tmp / "content";
  fs::copy(SUNDAE_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  std::string ads = test::ReadText(content / "settings/ads.json");
  const std::string fill = "\"fillRate\": 0.9";
  // Without this stop, a reworded setting would make find give npos and the replace below throw.
  ASSERT_NE(ads.find(fill), std::string::npos);
  // The text stays valid JSON, so the fault lies in the setting's type, not in parsing.
  ads.replace(ads.find(fill), fill.size(), "\"fillRate\": \"most\"");
  test::WriteText(content / "settings/ads.json", ads);

  LogSink sink;
  // Must stand before Prepare, since the file and setting are looked for in the sink, not in
  // error.
  LogScope scope(sink);
  World world;
  std::string error;
  EXPECT_FALSE(GameSetup::Prepare(world, Options(content), error));
  EXPECT_NE(error.find("the game does not start"), std::string::npos) << error;
  EXPECT_TRUE(sink.Contains("settings/ads.json")) << error;
  EXPECT_TRUE(sink.Contains("localProvider.fillRate")) << error;
  EXPECT_EQ(world.Service<OutsideServices>().buildSettings(), nullptr);
}

}  // namespace
}  // namespace sundae
