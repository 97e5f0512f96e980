// Values the screen elements keep in range, button tints, and that content can name every
// element kind.
#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"
#include "platform/content/Registry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sundae::test {
namespace {

using UiWidgetTest = UiTest;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(UiWidgetTest, SliderKeepsItsValueInRangeAndReportsOnlyChanges) {
  Canvas& canvas = MakeCanvas();
  Slider& slider = MakeRect("slider", canvas, {200, 20}).AddComponent<Slider>();
  std::vector<float> reported;
  slider.onValueChanged.Add(&reported, [&reported](float v) { reported.push_back(v); });

  struct Case {
    float set;
    float expect;
  };
  for (const Case c : {Case{0.4f, 0.4f}, Case{1.7f, 1}, Case{-3, 0}, Case{kNaN, 0}, Case{0, 0}, Case{1, 1}}) {
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value(), c.expect) << "set " << c.set;
  }
  EXPECT_EQ(reported, (std::vector<float>{0.4f, 1, 0, 1}));  // unchanged values are not reported

  // The knob of a switch slides by a step per frame and lands exactly on the end.
  slider.SetValueWithoutNotify(0);
  int frames = 0;
  while (slider.value() != 1 && frames < 100) {
    slider.SetValue(slider.value() + 10 * (1.0f / 60));
    ++frames;
  }
  EXPECT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(frames, 6);

  slider.SetWholeNumbers(true);
  slider.SetMaxValue(10);
  slider.SetValue(6.6f);
  EXPECT_EQ(slider.value(), 7);
  slider.SetMaxValue(5);  // shrinking the range pulls the value in
  EXPECT_EQ(slider.value(), 5);
  slider.SetMinValue(8);  // a range the wrong way round is taken between its ends
  EXPECT_EQ(slider.value(), 5);
  slider.SetValue(9);
  EXPECT_EQ(slider.value(), 8);
}

TEST_F(UiWidgetTest, SliderLaysOutFillAndHandleAlongItsDirection) {
  Canvas& canvas = MakeCanvas();
  GameObject& obj = MakeRect("slider", canvas, {200, 20});
  UiRect& fillRect = *MakeRect("fill", obj, {0, 0}).GetComponent<UiRect>();
  UiRect& handle = *MakeRect("handle", obj, {20, 20}).GetComponent<UiRect>();
  fillRect.SetAnchors({0, 0}, {1, 1});
  Slider& slider = obj.AddComponent<Slider>();
  slider.SetFillRect(fillRect.Self<UiRect>());
  slider.SetHandleRect(handle.Self<UiRect>());
  slider.SetValue(0.25f);
  EXPECT_EQ(fillRect.anchorMin(), Vec2(0, 0));
  EXPECT_EQ(fillRect.anchorMax(), Vec2(0.25f, 1));
  EXPECT_EQ(handle.anchorMin().x, 0.25f);
  EXPECT_EQ(handle.anchorMax().x, 0.25f);
  slider.SetDirection(SliderDirection::TopToBottom);
  EXPECT_EQ(fillRect.anchorMin(), Vec2(0, 0.75f));
  EXPECT_EQ(fillRect.anchorMax(), Vec2(0.25f, 1));  // x stays where it was
  EXPECT_EQ(handle.anchorMin().y, 0.75f);
}

TEST_F(UiWidgetTest, FillAmountStaysBetweenEmptyAndFull) {
  Canvas& canvas = MakeCanvas();
  Image& ring = MakeRect("ring", canvas, {100, 100}).AddComponent<Image>();
  ring.SetFillMethod(FillMethod::Radial360);
  struct Case {
    float set;
    float expect;
  };
  for (const Case c : {Case{0.5f, 0.5f}, Case{1.25f, 1}, Case{-0.02f, 0}, Case{kNaN, 0}, Case{1, 1}}) {
    ring.SetFillAmount(c.set);
    EXPECT_EQ(ring.fillAmount(), c.expect) << "set " << c.set;
  }
  // A countdown taking a fiftieth per step runs out and stays empty.
  ring.SetFillAmount(1);
  for (int i = 0; i < 60; ++i) ring.SetFillAmount(ring.fillAmount() - 0.02f);
  EXPECT_EQ(ring.fillAmount(), 0);

  ring.SetFillOrigin(7);
  EXPECT_EQ(ring.fillOrigin(), 3);
  ring.SetFillMethod(FillMethod::Horizontal);
  EXPECT_EQ(ring.fillOrigin(), 1);
}

TEST_F(UiWidgetTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  Sprite wide;
  wide.SetSize({200, 100});
  Image image;
  image.SetSprite(&wide);
  EXPECT_EQ(image.DrawnSize({100, 100}), Vec2(100, 100));  // stretched when not asked
  image.SetPreserveAspect(true);
  EXPECT_EQ(image.DrawnSize({100, 100}), Vec2(100, 50));
  EXPECT_EQ(image.DrawnSize({400, 100}), Vec2(200, 100));
}

TEST_F(UiWidgetTest, ButtonTintsItsGraphicByState) {
  int presses = 0;
  Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("unlock", canvas, {100, 100}, {0, 0}, presses);
  Image& image = *button.gameObject()->GetComponent<Image>();
  EXPECT_EQ(button.targetGraphic().Get(), &image);  // its own image when none is named
  button.SetInteractable(false);
  EXPECT_EQ(image.tint(), button.disabledColor());
  EXPECT_EQ(image.color(), Color{});  // the colour itself is the designer's, untouched
  button.SetInteractable(true);
  EXPECT_EQ(image.tint(), button.normalColor());

  // Shown colours are clamped, stored ones are not (a fade may aim beyond full).
  image.SetAlpha(255);
  EXPECT_EQ(image.alpha(), 255);
  EXPECT_EQ(image.displayColor().a, 1);
}

TEST_F(UiWidgetTest, ContentCanNameEveryElementKind) {
  for (const char* name : {"Canvas", "UiRect", "Image", "Text", "Button", "Slider", "Camera"}) {
    const ComponentTypeInfo* info = Registry::FindComponent(name);
    ASSERT_TRUE(info) << name;
    EXPECT_TRUE(info->create()) << name;
  }
  ASSERT_TRUE(Registry::FindAsset("Sprite"));
  EXPECT_TRUE(dynamic_cast<Sprite*>(Registry::FindAsset("Sprite")->create().get()));
}

}  // namespace
}  // namespace sundae::test
