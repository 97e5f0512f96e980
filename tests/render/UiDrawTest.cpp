// The interface pass in a real window: elements where the canvas lays them out, in their
// sprite's shape, filled in part as their fill says, later ones over earlier ones, text
// written, and world-space canvases hidden behind what stands in front of them.
#include "GlFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace sundae::test {
namespace {

class UiDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    GameObject& obj = world->CreateObject("Canvas");
    canvas = &obj.AddComponent<Canvas>();  // 1080 x 1920 units on the 270 x 480 window
  }
  // An element of `size` canvas units centred at `at` (from the canvas centre).
  GameObject& Element(const std::string& name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
    GameObject& obj = world->CreateObject(name, parent ? parent : &canvas->transform());
    auto& rect = obj.AddComponent<UiRect>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return obj;
  }
  Image& Picture(const std::string& name, Vec2 at, Vec2 size, Color color, const Sprite* sprite = nullptr) {
    auto& img = Element(name, at, size).AddComponent<Image>();
    img.SetColor(color);
    img.SetSprite(sprite);
    return img;
  }
  // The pixel of a canvas point (units from the centre).
  Rgb AtCanvas(Vec2 p) const { return At((p + Vec2(540, 960)) * 0.25f); }
  const Sprite& SpriteOf(SpriteShape shape) {
    sprites_.push_back(std::make_unique<Sprite>());
    sprites_.back()->SetShape(shape);
    return *sprites_.back();
  }

  Canvas* canvas = nullptr;
  std::vector<std::unique_ptr<Sprite>> sprites_;
  const Rgb kBackground{26, 26, 31};  // no camera: the renderer's plain dark
};

TEST_F(UiDrawTest, ShapesFillsAndDrawingOrder) {
  Picture("Square", Vec2(-300, 600), Vec2(200, 200), {1, 0, 0, 1});
  Picture("Disc", Vec2(300, 600), Vec2(400, 400), {0, 1, 0, 1}, &SpriteOf(SpriteShape::Ellipse));
  Image& ring = Picture("Ring", Vec2(-300, 0), Vec2(400, 400), {0, 0, 1, 1});
  ring.SetFillMethod(FillMethod::Radial360);
  ring.SetFillAmount(0.25f);  // from the bottom, clockwise: the lower-left quarter
  Image& bar = Picture("Bar", Vec2(300, 0), Vec2(400, 100), {1, 1, 0, 1});
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);
  Picture("Under", Vec2(0, -600), Vec2(300, 300), {1, 0, 0, 1});
  Picture("Over", Vec2(0, -600), Vec2(100, 100), {0, 1, 0, 1});
  Picture("Hidden", Vec2(-300, -600), Vec2(100, 100), {1, 1, 1, 1}).gameObject()->SetActive(false);
  Draw();
  EXPECT_TRUE(Near(AtCanvas(Vec2(-300, 600)), {255, 0, 0})) << AtCanvas(Vec2(-300, 600));
  EXPECT_TRUE(Near(AtCanvas(Vec2(300, 600)), {0, 255, 0}));
  EXPECT_TRUE(Near(AtCanvas(Vec2(300 + 190, 600 + 190)), kBackground)) << "a disc has no corners";
  EXPECT_TRUE(Near(AtCanvas(Vec2(-400, -100)), {0, 0, 255})) << AtCanvas(Vec2(-400, -100));
  EXPECT_TRUE(Near(AtCanvas(Vec2(-200, -100)), kBackground)) << AtCanvas(Vec2(-200, -100));
  EXPECT_TRUE(Near(AtCanvas(Vec2(-200, 100)), kBackground));
  EXPECT_TRUE(Near(AtCanvas(Vec2(-400, 100)), kBackground));
  EXPECT_TRUE(Near(AtCanvas(Vec2(200, 0)), {255, 255, 0}));
  EXPECT_TRUE(Near(AtCanvas(Vec2(400, 0)), kBackground));
  EXPECT_TRUE(Near(AtCanvas(Vec2(0, -600)), {0, 255, 0}));
  EXPECT_TRUE(Near(AtCanvas(Vec2(100, -600)), {255, 0, 0}));
  EXPECT_TRUE(Near(AtCanvas(Vec2(-300, -600)), kBackground));
}

TEST_F(UiDrawTest, MarksReadByTheirShapeAsWellAsTheirColour) {
  // A disc in the colour with a white stroke: each mark is white where only it has a stroke.
  struct Mark {
    SpriteShape shape;
    Vec2 white;  // a point of its stroke, in units of the disc's radius
  };
  const Mark marks[] = {{SpriteShape::Tick, {0.25f, 0.0f}},
                        {SpriteShape::Cross, {0.3f, -0.3f}},
                        {SpriteShape::Exclamation, {0.0f, 0.3f}}};
  const Vec2 at[] = {{-300, 0}, {0, 0}, {300, 0}};
  for (int i = 0; i < 3; ++i) Picture("Mark", at[i], Vec2(240, 240), {0, 0, 1, 1}, &SpriteOf(marks[i].shape));
  Draw();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const Rgb c = AtCanvas(at[i] + marks[j].white * 120.0f);
      if (i == j)
        EXPECT_TRUE(Near(c, {255, 255, 255}, 40)) << "mark " << i << " has its stroke: " << c;
      else
        EXPECT_TRUE(Near(c, {0, 0, 255}, 40)) << "mark " << i << " has no stroke where mark " << j << " has: " << c;
    }
  EXPECT_TRUE(Near(AtCanvas(at[0] + Vec2(110, 110)), kBackground)) << "a mark is round";
}

TEST_F(UiDrawTest, TextIsWrittenInsideItsRectangleInItsColour) {
  GameObject& label = Element("Label", Vec2(0, 0), Vec2(800, 200));
  auto& text = label.AddComponent<Text>();
  text.SetText("Level 12");
  text.SetFontSize(120);
  text.SetColor({1, 1, 0, 1});
  Draw();
  int written = 0, outside = 0;
  for (int y = 0; y < viewport.height; ++y)
    for (int x = 0; x < viewport.width; ++x) {
      const Rgb c = At(x, y);
      if (Near(c, kBackground, 20)) continue;
      const bool inside = std::abs(x - 135) <= 100 && std::abs(y - 240) <= 25;
      (inside ? written : outside)++;
      EXPECT_LE(std::abs(c.r - c.g), 12) << "yellow text, anti-aliased";
    }
  EXPECT_GT(written, 300);
  EXPECT_EQ(outside, 0);
  // A long line wraps inside the rectangle rather than running past it.
  text.SetText("A much longer label than its rectangle is wide");
  text.SetFontSize(60);
  Draw();
  int leftOfRect = 0;
  for (int y = 0; y < viewport.height; ++y)
    for (int x = 0; x < 135 - 102; ++x) leftOfRect += !Near(At(x, y), kBackground, 20);
  EXPECT_EQ(leftOfRect, 0);
}

TEST_F(UiDrawTest, AWorldSpaceCanvasHidesBehindWhatStandsInFrontOfIt) {
  canvas->gameObject()->SetActive(false);
  CameraAt(*world, Vec3(0));
  GameObject& board = world->CreateObject("Board");
  board.transform().SetPosition(Vec3(0, 0, 10));
  board.transform().SetLocalScale(Vec3(0.01f));
  board.AddComponent<Canvas>().SetWorldSpace(true);
  board.AddComponent<UiRect>().SetSizeDelta(Vec2(300, 300));
  auto& img = world->CreateObject("Picture", &board.transform()).AddComponent<UiRect>();
  img.SetAnchors(Vec2(0), Vec2(1));
  img.SetSizeDelta(Vec2(0));
  img.gameObject()->AddComponent<Image>().SetColor({1, 1, 1, 1});
  // A box in front of the left half of the board.
  Drawn(*world, "Box", Shape(MeshShape::Box, Vec3(1.5f, 3, 1)), {&MaterialOf({0, 0, 0, 1}, {1, 0, 0, 1})},
        Vec3(-0.75f, 0, 8));
  Draw();
  EXPECT_TRUE(Near(At(135 + 30, 240), {255, 255, 255})) << At(135 + 30, 240);
  EXPECT_TRUE(Near(At(135 - 30, 240), {255, 0, 0})) << At(135 - 30, 240);
}

}  // namespace
}  // namespace sundae::test
