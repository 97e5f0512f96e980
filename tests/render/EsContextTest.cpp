// The renderer on an OpenGL ES 3.0 context, the kind a browser's WebGL 2 gives: its shaders
// take the ES version line there and the level, with its track, runner, interface and item
// icons, comes out as it does on the desktop context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "render/GlProgram.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "setup/GameSetup.h"
#include "window/SdlWindow.h"
#include "window/WindowIcons.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 270, kHeight = 480;

struct Picture {
  std::string header;  // what the shaders were given in front of their source
  std::vector<unsigned char> pixels;
};

// Opens a window of the given kind, draws the world once with a fresh renderer and reads the
// picture back; the renderer is gone before its context.
Picture DrawOn(bool es, World& world, std::string& error) {
  Picture picture;
  SdlWindow window;
  if (!window.Open(es ? "es test" : "core test", kWidth, kHeight, error, false, es)) return picture;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window.Sizes(ww, wh, dw, dh);
  const render::Viewport vp{0, 0, dw, dh};
  render::Renderer renderer(SUNDAE_SOURCE_DIR "/content");
  if (!renderer.valid()) {
    error = "the renderer does not start on " + window.glVersion();
    return picture;
  }
  BakeCatalogIcons(world, renderer.icons());
  picture.header = render::GlProgram::SourceHeader();
  renderer.Draw(world, dw, dh, vp);
  picture.pixels = render::ReadPixels(vp);
  return picture;
}

class EsContextTest : public ::testing::Test {
 protected:
  fs::path data = fs::temp_directory_path() / ("sundae-es-context-" + std::to_string(::getpid()));
  void TearDown() override { fs::remove_all(data); }
};

TEST_F(EsContextTest, TheLevelLooksTheSameAsOnTheDesktopContext) {
  World world;
  AppOptions app;
  app.contentDir = SUNDAE_SOURCE_DIR "/content";
  app.dataDir = data.string();
  app.seed = 3;
  std::string error;
  ASSERT_TRUE(GameSetup::Prepare(world, app, error)) << error;
  world.Service<Screen>().SetSize(kWidth, kHeight);
  world.LoadSceneImmediately("GeneratorChristmas");
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);  // the order bubble and buttons are up

  const Picture core = DrawOn(false, world, error);
  ASSERT_FALSE(core.pixels.empty()) << error;
  const Picture es = DrawOn(true, world, error);
  ASSERT_FALSE(es.pixels.empty()) << error;
  EXPECT_EQ(core.header.rfind("#version 330 core", 0), 0u) << core.header;
  EXPECT_EQ(es.header.rfind("#version 300 es", 0), 0u) << es.header;

  ASSERT_EQ(core.pixels.size(), es.pixels.size());
  size_t differing = 0, distinct = 0;
  for (size_t i = 0; i < core.pixels.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d += std::abs(core.pixels[i + c] - es.pixels[i + c]);
    differing += d > 30;
    distinct += core.pixels[i] != core.pixels[0] || core.pixels[i + 1] != core.pixels[1];
  }
  const size_t all = core.pixels.size() / 4;
  EXPECT_GT(distinct, all / 4) << "the desktop picture is nearly one colour";
  EXPECT_LT(differing, all / 200) << differing << " of " << all << " pixels differ";
}

}  // namespace
}  // namespace sundae
