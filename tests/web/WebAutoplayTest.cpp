// The page's autoplay follows the bot's levels as the autoplay command does: driven frame by
// frame as the browser drives it, it gives the same lines for the same seed, and it reports a
// stuck level or a scene without a level instead of waiting for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/AutoplayCommand.h"
#include "bot/Bot.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/OutsideServices.h"
#include "setup/AppOptions.h"
#include "setup/GameSetup.h"
#include "web/WebAutoplay.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class WebAutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = fs::temp_directory_path() / ("sundae-web-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }

  AppOptions App(const std::string& data) const {
    AppOptions app;
    app.contentDir = std::string(SUNDAE_SOURCE_DIR) + "/content";
    app.dataDir = (tmp / data).string();
    app.seed = 5;
    return app;
  }
  // Prepares the world as the window game does, with the level scene loaded.
  void Prepare(World& world, const AppOptions& app) {
    std::string error;
    ASSERT_TRUE(GameSetup::Prepare(world, app, error)) << error;  // the ads settings too
  }
  fs::path tmp;
};

TEST_F(WebAutoplayTest, GivesTheCommandsLinesForTheSameSeed) {
  std::ostringstream expected, err;
  AutoplayOptions command;
  command.levels = 2;
  ASSERT_EQ(RunAutoplay(App("command"), command, expected, err), 0) << err.str();

  World world;
  LogScope scope(world.log());
  Prepare(world, App("page"));
  world.LoadSceneImmediately("GeneratorChristmas");
  Bot bot(world.random().CurrentSeed());
  WebAutoplay autoplay(world, 2);
  std::string lines;
  for (int frame = 0; frame < 20000 && !autoplay.done() && !autoplay.failed(); ++frame) {
    bot.Act(world);
    autoplay.BeforeStep();
    world.Step(kFrame);
    if (auto line = autoplay.AfterStep()) lines += *line + "\n";
  }
  EXPECT_FALSE(autoplay.failed()) << autoplay.error();
  EXPECT_TRUE(autoplay.done());
  EXPECT_EQ(autoplay.finished(), 2);
  EXPECT_EQ(lines, expected.str());
}

TEST_F(WebAutoplayTest, AStuckLevelOrNoLevelFailsWithTheReason) {
  World world;
  LogScope scope(world.log());
  Prepare(world, App("page"));
  {
    WebAutoplay autoplay(world, 1);
    autoplay.BeforeStep();  // no scene loaded yet
    EXPECT_TRUE(autoplay.failed());
    EXPECT_EQ(autoplay.error(), "the level scene has no level controller");
  }
  world.LoadSceneImmediately("GeneratorChristmas");
  WebAutoplay autoplay(world, 1, 120);  // nobody presses Start: the level never ends
  for (int frame = 0; frame < 200 && !autoplay.failed(); ++frame) {
    autoplay.BeforeStep();
    world.Step(kFrame);
    EXPECT_FALSE(autoplay.AfterStep());
  }
  EXPECT_TRUE(autoplay.failed());
  EXPECT_FALSE(autoplay.done());
  EXPECT_EQ(autoplay.error(), "level 1 (level 1 of this run) did not finish within 120 frames; the game is stuck");
}

}  // namespace
}  // namespace sundae
