// A screen built from content: every setting of the elements is read under its name, object
// references resolve, and values out of range are brought into range.
#include "UiFixture.h"
#include "platform/camera/Camera.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sundae::test {
namespace {

using UiContentTest = UiTest;

// Loads assets and a screen template from JSON text, instantiates the template and compares the
// live components with the written settings. One test carries the whole path: sprites go into the
// asset store first, the template refers to them by name, and the instance is then searched by
// object path. This helper fetches a component for those checks; an empty path means the root
// itself, and other paths leave out the root's name. Several settings are out of range on purpose,
// to see them clamped.
template <class T>
T& On(GameObject& root, const std::string& path) {
  Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
  EXPECT_TRUE(t) << path;
  auto c = t->gameObject()->GetComponent<T>();
  EXPECT_TRUE(c.Get()) << path;
  return *c.Get();
}

TEST_F(UiContentTest, ScreenTemplateLoadsEveryElementSetting) {
  AssetStore& store = world.Service<AssetStore>();
  // Both loader calls write to the same report, so a fault in an asset shows up in the loop below
  // together with the faults of the template.
  ContentReport report;
  ContentLoader::AddAssets(store, R"({"assets": [
    {"name": "Circle", "kind": "Sprite", "settings": {"color": "#000000", "shape": 1, "size": [64, 64]}},
    {"name": "VanillaIcon", "kind": "Sprite", "settings": {"texture": "icons/vanilla.png", "iconOf": "Vanilla"}}
  ]})",
                           report);
  const Template* screen = ContentLoader::AddTemplate(store, "Ui/Screen", R"({
    "name": "Canvas",
    "components": [{"type": "Canvas", "settings": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "sortingOrder": 2}}],
    "children": [
      {"name": "Ring", "position": [0, 300, 0], "components": [
        {"type": "UiRect", "settings": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-40, 200]}},
        {"type": "Image", "settings": {"sprite": "Circle", "color": [1, 0, 0, 0.5], "fillMethod": 3, "fillAmount": 1.5,
                                        "fillOrigin": 2, "fillClockwise": false, "preserveAspect": true, "raycastTarget": false}}]},
      {"name": "Start", "components": [
        {"type": "UiRect", "settings": {"sizeDelta": [300, 120]}},
        {"type": "Button", "settings": {"interactable": false, "targetGraphic": "Start/Caption"}}],
       "children": [{"name": "Caption", "components": [
         {"type": "Text", "settings": {"text": "Start", "font": "DejaVuSans", "fontSize": 64, "bold": true, "alignment": 4}}]}]},
      {"name": "Switch", "components": [
        {"type": "UiRect"},
        {"type": "Slider", "settings": {"minValue": 0, "maxValue": 1, "value": 3, "wholeNumbers": false,
                                         "direction": 0, "fillRect": "Switch/Fill", "handleRect": "Switch/Knob"}}],
       "children": [{"name": "Fill", "components": [{"type": "UiRect", "settings": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]},
                    {"name": "Knob", "components": [{"type": "UiRect"}]}]},
      {"name": "Cam", "components": [{"type": "Camera", "settings": {"fieldOfView": 50, "nearClipPlane": 0.1,
                                       "farClipPlane": 300, "orthographic": false, "orthographicSize": 3, "depth": 1,
                                       "backgroundColor": "#336699"}}]}
    ]})",
                                                      report);
  for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
  // An assertion that ends the test is needed here, because the next line dereferences the
  // template.
  ASSERT_TRUE(screen);
  GameObject& root = Instantiate(world, *screen);

  Canvas& canvas = On<Canvas>(root, "");
  EXPECT_EQ(canvas.matchWidthOrHeight(), 0.5f);
  EXPECT_EQ(canvas.sortingOrder(), 2);

  UiRect& ringRect = On<UiRect>(root, "Ring");
  EXPECT_EQ(ringRect.pivot(), Vec2(0.5f, 1));
  // The anchors span the canvas width, so the width is 1080 - 40 = 1040. Vertically both anchors
  // are at 1, so sizeDelta gives the height of 200 directly.
  EXPECT_EQ(ringRect.size(), Vec2(1040, 200));
  // The object's position in the content is read back as the anchored position, even though
  // anchors and pivot are not centred here.
  EXPECT_EQ(ringRect.anchoredPosition(), Vec2(0, 300));
  Image& ring = On<Image>(root, "Ring");
  EXPECT_EQ(ring.sprite(), store.Find<Sprite>("Circle"));
  EXPECT_EQ(ring.sprite()->shape(), SpriteShape::Ellipse);
  EXPECT_EQ(ring.color(), (Color{1, 0, 0, 0.5f}));
  // Enum settings are plain numbers in the content: 3 reads as Radial360, just as shape 1 reads as
  // Ellipse and alignment 4 as MiddleCenter. Those numbers must keep their meaning.
  EXPECT_EQ(ring.fillMethod(), FillMethod::Radial360);
  EXPECT_EQ(ring.fillAmount(), 1);  // 1.5 in the content reads as full
  EXPECT_EQ(ring.fillOrigin(), 2);
  EXPECT_FALSE(ring.fillClockwise());
  EXPECT_TRUE(ring.preserveAspect());
  EXPECT_FALSE(ring.raycastTarget());
  EXPECT_EQ(store.Find<Sprite>("VanillaIcon")->iconOf(), "Vanilla");
  EXPECT_EQ(store.Find<Sprite>("VanillaIcon")->texture(), "icons/vanilla.png");

  Button& start = On<Button>(root, "Start");
  Text& caption = On<Text>(root, "Start/Caption");
  EXPECT_FALSE(start.interactable());
  // References in settings are paths from the template's root, not from the object that holds
  // them: the button on Start names its own child as Start/Caption.
  EXPECT_EQ(start.targetGraphic().Get(), &caption);
  // The button is loaded as not interactable, and that state must already have reached the graphic
  // it tints, which is the caption and not an image of its own.
  EXPECT_EQ(caption.tint(), start.disabledColor());
  EXPECT_EQ(caption.text(), "Start");
  EXPECT_EQ(caption.font(), "DejaVuSans");
  EXPECT_EQ(caption.fontSize(), 64);
  EXPECT_TRUE(caption.bold());
  EXPECT_EQ(caption.alignment(), TextAlignment::MiddleCenter);

  Slider& slider = On<Slider>(root, "Switch");
  EXPECT_EQ(slider.value(), 1);  // 3 in the content is brought into range
  EXPECT_EQ(On<UiRect>(root, "Switch/Fill").anchorMax(), Vec2(1, 1));
  // The slider places its knob through the anchors: the clamped value 1 of the range 0 to 1 gives
  // x = 1, while y stays centred at 0.5.
  EXPECT_EQ(On<UiRect>(root, "Switch/Knob").anchorMin(), Vec2(1, 0.5f));

  Camera& cam = On<Camera>(root, "Cam");
  EXPECT_EQ(cam.fieldOfView(), 50);
  EXPECT_EQ(cam.nearClipPlane(), 0.1f);
  EXPECT_EQ(cam.farClipPlane(), 300);
  EXPECT_EQ(cam.orthographicSize(), 3);
  EXPECT_EQ(cam.depth(), 1);
  // The blue part of #336699 is hex 99, which is 153, and 153 / 255 = 0.6.
  EXPECT_NEAR(cam.backgroundColor().b, 0.6f, 1e-3f);
}

}  // namespace
}  // namespace sundae::test
