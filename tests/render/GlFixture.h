#pragma once
// A real window with an OpenGL context for the renderer's drawing tests (run under xvfb-run or
// SDL's off-screen driver), one per test program, and a renderer per test. Pixels are read
// back from what was drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "window/SdlWindow.h"

namespace sundae::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class GlTest : public ::testing::Test, public RenderFixture {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  static void SetUpTestSuite() {
    if (window_) return;
    // One window for the whole program: windows do not come and go per test.
    window_ = std::make_unique<SdlWindow>();
    if (!window_->Open("render tests", kWidth, kHeight, windowError_)) window_.reset();
  }

  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "no window for the drawing tests: " << windowError_;
    window_->MakeCurrent();  // another test's window may have taken the context
    int ww, wh;
    window_->Sizes(ww, wh, drawableWidth, drawableHeight);
    viewport = {0, 0, drawableWidth, drawableHeight};
    world->Service<Screen>().SetSize(drawableWidth, drawableHeight);
    renderer = std::make_unique<render::Renderer>(std::string(SUNDAE_SOURCE_DIR) + "/content");
    ASSERT_TRUE(renderer->valid());
  }
  void TearDown() override {
    renderer.reset();
    world.reset();
  }

  // Draws the world and reads the picture back (rows top first).
  void Draw() {
    renderer->Draw(*world, drawableWidth, drawableHeight, viewport);
    pixels = render::ReadPixels(viewport);
  }
  // The colour at a point counted from the bottom-left, as the game counts screen points.
  Rgb At(int x, int yFromBottom) const {
    const int row = viewport.height - 1 - yFromBottom;
    const size_t i = (static_cast<size_t>(row) * viewport.width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Rgb At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
  Rgb Center() const { return At(viewport.width / 2, viewport.height / 2); }

  static std::unique_ptr<SdlWindow> window_;
  static std::string windowError_;
  std::unique_ptr<World> world = std::make_unique<World>();
  std::unique_ptr<render::Renderer> renderer;
  render::Viewport viewport;
  int drawableWidth = 0, drawableHeight = 0;
  std::vector<unsigned char> pixels;
};

inline std::unique_ptr<SdlWindow> GlTest::window_;
inline std::string GlTest::windowError_;

// Colours compared with a little room for the driver's rounding.
inline bool Near(Rgb got, Rgb want, int tolerance = 6) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace sundae::test
