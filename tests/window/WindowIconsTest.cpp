// The window's item icons: start-up draws none, each shown frame draws the next catalog icon
// ahead, so that after as many frames as the catalog has icons every one is ready; a frame
// left unshown (a screenshot run's last) draws nothing ahead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "render/IconBaker.h"
#include "render/Renderer.h"
#include "window/WindowGame.h"
#include "window/WindowIcons.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

TEST(WindowIconsTest, StartDrawsNoIconAndEachShownFrameDrawsOneAhead) {
  const fs::path data = fs::temp_directory_path() / ("sundae-window-icons-" + std::to_string(::getpid()));
  {
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 4;
    WindowGame game(app, WindowOptions{});
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    render::IconBaker& baker = game.renderer().icons();
    EXPECT_EQ(baker.size(), 0u) << "start-up drew icons";
    const std::vector<std::string> catalog = WindowIcons(game.world(), baker).names();
    ASSERT_GT(catalog.size(), 20u);

    game.RunFrames(1);  // not shown: only what the frame itself shows is drawn
    const size_t firstFrame = baker.size();
    EXPECT_LT(firstFrame, catalog.size());
    game.RunFrames(3, true);
    EXPECT_GE(baker.size(), firstFrame + 3) << "three shown frames draw three icons ahead";
    EXPECT_LE(baker.size(), firstFrame + 3 + catalog.size() / 2) << "icons are drawn a few at a time";

    game.RunFrames(static_cast<int>(catalog.size()), true);
    for (const std::string& name : catalog) EXPECT_NE(baker.Find(name), 0u) << name << " has no icon yet";
  }
  fs::remove_all(data);
}

}  // namespace
}  // namespace sundae
