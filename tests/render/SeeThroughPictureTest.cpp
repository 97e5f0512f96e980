// The stack seen through, in the game's window with the real content: a run with 0, 5 or 10
// scoops in the stack and a barrier 3 units ahead in the runner's lane. Where the visibility
// map says the stack hides the barrier, the picture shows it anyway (the barrier's silhouette
// is drawn through the stack: taking the barrier away changes those pixels).
//
// With SUNDAE_SCREENS_DIR set, each run is written there as a PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/content/Template.h"
#include "platform/render/SeeThrough.h"
#include "platform/render/VisibilityMap.h"
#include "platform/ui/PressButton.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "runner/CameraController.h"
#include "runner/Player.h"
#include "ui/UiController.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

class SeeThroughPictureTest : public ::testing::TestWithParam<int> {
 protected:
  fs::path data = fs::temp_directory_path() / ("sundae-see-through-" + std::to_string(::getpid()));
  std::unique_ptr<WindowGame> game;

  void SetUp() override {
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 5;
    game = std::make_unique<WindowGame>(app, WindowOptions{});
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(data);
  }
  World& world() { return game->world(); }
  GameObject& Place(const std::string& path, Transform* parent = nullptr) {
    const Template* t = LoadTemplate(world(), path);
    EXPECT_NE(t, nullptr) << path;
    return Instantiate(world(), *t, parent);
  }
  std::vector<unsigned char> Picture() {
    game->renderer().Draw(world(), game->viewport().width, game->viewport().height, game->viewport());
    return render::ReadPixels(game->viewport());
  }
};

TEST_P(SeeThroughPictureTest, WhatTheStackHidesShowsThroughIt) {
  const int pieces = GetParam();
  // Into the run, the follow camera behind the runner.
  for (int i = 0; i < 900 && !world().FindObjectOfType<UiController>(); ++i) game->RunFrames(1);
  game->RunFrames(90);
  auto ui = world().FindObjectOfType<UiController>();
  ASSERT_TRUE(ui);
  Transform* start = ui->transform().Find("OrderStartBtn");
  ASSERT_TRUE(start && PressButton(*start->gameObject()));
  game->RunFrames(100);

  // The stack as a run of `pieces` scoops leaves it, and the follow camera where it then keeps.
  auto runner = world().FindObjectOfType<Player>();
  auto follow = world().FindObjectOfType<CameraController>();
  ASSERT_TRUE(runner && follow);
  runner->DeActiveMovement(0, true, false);
  GameObject& stack = *runner->Icecreams();
  for (Transform* carried : stack.transform().children()) world().Destroy(carried->gameObject());
  for (int k = 0; k < pieces; ++k) {
    Place("Pieces/StrawberryScoop", &stack.transform()).transform().SetLocalPosition(Vec3(0, 2.0f + 0.5f * k, 0));
    follow->ZoomOut();
  }
  follow->CanFollow(false);
  follow->transform().SetPosition(runner->transform().position() + follow->offset());
  const Vec3 at = runner->transform().position();
  GameObject& barrier = Place("Stations/Props/Barrier");
  barrier.transform().SetPosition(Vec3(at.x, 0, at.z + 3));

  const auto& vp = game->viewport();
  Picture();
  if (const char* dir = std::getenv("SUNDAE_SCREENS_DIR")) {
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(game->SaveScreenshot((fs::path(dir) / ("run-" + std::to_string(pieces) + ".png")).string(), error))
        << error;
  }
  // Only the barrier behind the stack now, so that taking it away changes nothing else.
  for (const Ref<SeeThrough>& mark : world().FindObjectsOfType<SeeThrough>())
    if (!mark->cover && mark->gameObject() != &barrier) mark->gameObject()->SetActive(false);
  const std::vector<unsigned char> with = Picture();
  Ref<Camera> camera = Camera::Main(world());
  ASSERT_TRUE(camera);
  VisibilityMap map(54, 96);
  map.Begin(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
  map.AddWorld(world());
  map.Finish();
  barrier.SetActive(false);
  const std::vector<unsigned char> without = Picture();

  // Each cell whose middle shows the barrier through the stack: its pixel changes.
  int hidden = 0, shown = 0;
  for (int cy = 0; cy < map.rows(); ++cy)
    for (int cx = 0; cx < map.columns(); ++cx) {
      if (!map.ThroughCoverAt(cx, cy, barrier)) continue;
      ++hidden;
      const int x = static_cast<int>((cx + 0.5f) * vp.width / map.columns());
      const int row = vp.height - 1 - static_cast<int>((cy + 0.5f) * vp.height / map.rows());
      const size_t i = (static_cast<size_t>(row) * vp.width + x) * 4;
      const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                    std::abs(with[i + 2] - without[i + 2]);
      shown += d > 30;
    }
  std::printf("[ figures  ] %d pieces: the stack hides %d cells of the barrier; %d of them show it\n", pieces, hidden,
              shown);
  if (pieces >= 10) {
    EXPECT_GT(hidden, 20) << "the stack stands in front of the barrier";
  }
  // (A cell on the barrier's edge may take its pixel from just beside it.)
  EXPECT_GE(shown * 5, hidden * 4) << "the barrier shows through the stack";
}

INSTANTIATE_TEST_SUITE_P(StackSizes, SeeThroughPictureTest, ::testing::Values(0, 5, 10));

}  // namespace
}  // namespace sundae
