// The level as a player sees it: the real content in a real window, a few hundred frames into
// a run, gives a real picture in which the track, the runner and the interface are each drawn
// (the picture changes where each of them is when it is hidden). The program's own screenshot
// run gives such a picture too.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "runner/Player.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<unsigned char>;

// How much of a picture is not one colour: the spread of its brightness and the number of
// distinct colours (at 4 bits a channel).
struct Variety {
  double spread = 0;
  size_t colours = 0;
};
Variety VarietyOf(const unsigned char* rgba, size_t count) {
  double sum = 0, sum2 = 0;
  std::set<int> colours;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgba + i * 4;
    const double v = (p[0] + p[1] + p[2]) / 3.0;
    sum += v;
    sum2 += v * v;
    colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
  }
  const double mean = sum / static_cast<double>(count);
  return {std::sqrt(std::max(0.0, sum2 / static_cast<double>(count) - mean * mean)), colours.size()};
}

// The share of pixels in a box (x0, y0 from the bottom-left, inclusive) that differ clearly
// between two pictures of the same size.
double ChangedShare(const Pixels& a, const Pixels& b, int width, int height, int x0, int y0, int x1, int y1) {
  int changed = 0, all = 0;
  for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
      const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
      const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
      changed += d > 30;
      ++all;
    }
  return all ? static_cast<double>(changed) / all : 0;
}

class LevelPictureTest : public ::testing::Test {
 protected:
  fs::path data = fs::temp_directory_path() / ("sundae-level-picture-" + std::to_string(::getpid()));
  void TearDown() override { fs::remove_all(data); }
  AppOptions App() const {
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 21;
    return app;
  }
};

TEST_F(LevelPictureTest, AFewHundredFramesIntoABotsRunTheTrackTheRunnerAndTheInterfaceAreDrawn) {
  WindowOptions options;
  options.autoplay = true;
  WindowGame game(App(), options);
  std::string error;
  ASSERT_TRUE(game.Start(error)) << error;
  World& world = game.world();
  // The bot presses the order-start button once the order is shown, then runs and steers.
  Player* runner = nullptr;
  for (int i = 0; i < 900; ++i) {
    game.RunFrames(1);
    runner = world.FindObjectOfType<Player>().Get();
    if (runner && runner->transform().position().z > 8) break;
  }
  ASSERT_NE(runner, nullptr);
  ASSERT_GT(runner->transform().position().z, 8) << "the bot never got the runner going";
  game.RunFrames(30);

  const render::Viewport vp = game.viewport();
  const Pixels full = render::ReadPixels(vp);
  const Variety v = VarietyOf(full.data(), full.size() / 4);
  EXPECT_GT(v.spread, 20) << "one colour all over";
  EXPECT_GT(v.colours, 60u);

  auto drawNow = [&] {
    game.renderer().Draw(world, vp.width, vp.height, vp);
    return render::ReadPixels(vp);
  };
  const Pixels same = drawNow();
  EXPECT_EQ(ChangedShare(full, same, vp.width, vp.height, 0, 0, vp.width, vp.height), 0.0) << "drawing is repeatable";

  // The runner: hide its renderers and look where it stands.
  runner = world.FindObjectOfType<Player>().Get();
  ASSERT_NE(runner, nullptr);
  auto camera = Camera::Main(world);
  ASSERT_TRUE(camera);
  const Vec3 at = camera->WorldToScreenPoint(runner->transform().position());
  ASSERT_GT(at.z, 0) << "the runner is in front of the camera";
  auto runnerParts = runner->gameObject()->GetComponentsInChildren<MeshRenderer>();
  ASSERT_FALSE(runnerParts.empty());
  for (auto& r : runnerParts) r->SetEnabled(false);
  const Pixels noRunner = drawNow();
  const int rx = static_cast<int>(at.x), ry = static_cast<int>(at.y);
  EXPECT_GT(ChangedShare(full, noRunner, vp.width, vp.height, rx - 25, ry - 25, rx + 25, ry + 25), 0.1)
      << "nothing changes where the runner is, at " << rx << ", " << ry;
  for (auto& r : runnerParts) r->SetEnabled(true);

  // The interface: switch the screen canvases off and look where a label stands.
  std::vector<Ref<Canvas>> canvases = Canvas::RootCanvases(world);
  GameObject* label = nullptr;
  for (auto& c : canvases)
    UiLayout::ForEachInDrawOrder(*c, [&](GameObject& obj, const UiFrame&) {
      auto text = obj.GetComponent<Text>();
      if (!label && text && text->enabled() && !text->text().empty() && text->displayColor().a > 0.5f) label = &obj;
    });
  ASSERT_NE(label, nullptr) << "no label on screen";
  const auto labelAt = UiLayout::ScreenCenterOf(*label);
  ASSERT_TRUE(labelAt.has_value());
  for (auto& c : canvases) c->SetEnabled(false);
  const Pixels noInterface = drawNow();
  const int lx = static_cast<int>(labelAt->x), ly = static_cast<int>(labelAt->y);
  EXPECT_GT(ChangedShare(full, noInterface, vp.width, vp.height, lx - 20, ly - 10, lx + 20, ly + 10), 0.05)
      << "no \"" << label->GetComponent<Text>()->text() << "\" at " << lx << ", " << ly;
  for (auto& c : canvases) c->SetEnabled(true);

  // The track and everything else in 3D: with no renderer at all, the middle of the lower half
  // (where the track runs towards the camera; above the banner strip, between the fog at the
  // sides) is bare.
  std::vector<Ref<MeshRenderer>> all = world.FindObjectsOfType<MeshRenderer>();
  for (auto& r : all) r->SetEnabled(false);
  const Pixels noScene = drawNow();
  EXPECT_GT(
      ChangedShare(full, noScene, vp.width, vp.height, vp.width / 4, vp.height / 6, vp.width * 3 / 4, vp.height / 2),
      0.5);
  for (auto& r : all) r->SetEnabled(true);
}

TEST_F(LevelPictureTest, TheProgramsScreenshotRunWritesARealPicture) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sundae";
  ASSERT_TRUE(fs::exists(program));
  fs::create_directories(data);
  const fs::path png = data / "level.png";
  const std::string cmd = "'" + program.string() + "' --seed 4 --data-dir '" + (data / "run").string() +
                          "' --screenshot '" + png.string() + "' --frames 300 --autoplay 2>&1";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("Screenshot: " + png.string() + " (540x960, frame 300)"), std::string::npos) << output;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  const Variety v = VarietyOf(pixels, static_cast<size_t>(w) * h);
  stbi_image_free(pixels);
  EXPECT_GT(v.spread, 20);
  EXPECT_GT(v.colours, 60u);
}

}  // namespace
}  // namespace sundae
