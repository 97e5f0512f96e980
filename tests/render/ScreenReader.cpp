/*
 * Collects the visible labels, pressable buttons and backing pictures of the screen-space canvases
 * in one walk, numbering elements in drawing order. What lies below the last picture filling the
 * safe area is then dropped from the labels and buttons. Buttons are judged by their boxes and by
 * hit testing, labels by comparing a picture of the whole screen with one drawn while that label
 * is off. Nothing here steps the world, so the pictures and boxes describe the same moment.
 */
#include "ScreenReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiLayout.h"
#include "render/AdLayout.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace sundae::test {

namespace {

using Pixels = std::vector<unsigned char>;

// Undoes the sRGB curve, because the luminance weights below apply to linear light: 0.5 becomes
// about 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Vec3 c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// Climbs from the element to its root, putting each parent's name in front.
std::string PathOf(const GameObject& obj) {
  std::string path = obj.name();
  for (const Transform* t = obj.transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// A picture drawn under labels: its box on screen and its shape.
struct Backdrop {
  const GameObject* obj = nullptr;
  PixelBox box;
  SpriteShape shape = SpriteShape::Rectangle;
  // A fraction of the picture's shorter side, held to 0..0.5 where it is used; 0.5 rounds the
  // short ends fully.
  float cornerRadius = 0;
  // Whether a screen point (with a little room for anti-aliasing) lies on the picture.
  bool Holds(Vec2 p) const {
    const Vec2 c = box.Center();
    const Vec2 half((box.x1 - box.x0) * 0.5f, (box.y1 - box.y0) * 0.5f);
    const Vec2 d = glm::abs(p - c);
    constexpr float kRoom = 1.5f;
    if (shape == SpriteShape::Rectangle) return d.x <= half.x + kRoom && d.y <= half.y + kRoom;
    if (shape == SpriteShape::RoundedRectangle) {
      const float r = std::clamp(cornerRadius, 0.0f, 0.5f) * 2 * std::min(half.x, half.y);
      // Signed distance to a rounded box, negative inside. With half sizes 50 x 20 and a radius of
      // 20, the box's corner gives q = (20, 20) and a distance of 28.3 - 20 = 8.3, so it lies
      // outside.
      const Vec2 q = d - half + r;
      return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r <= kRoom;
    }
    // The remaining shapes are tested as the ellipse that fills the box; the lower bound keeps the
    // division away from zero.
    const Vec2 e = d / glm::max(half + kRoom, Vec2(1e-3f));
    return e.x * e.x + e.y * e.y <= 1;
  }
};

// Raw pointers, kept no longer than one Faults() call.
struct Pressable {
  GameObject* obj = nullptr;
  Button* button = nullptr;
  size_t order = 0;
};

struct Label {
  GameObject* obj = nullptr;
  Text* text = nullptr;
  size_t order = 0;  // place in the drawing order
};

}  // namespace

float ContrastRatio(Vec3 a, Vec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

PixelBox ScreenBoxOf(const GameObject& obj) {
  // Starts inside out, so the first corner sets all four edges.
  PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
  const Ref<Canvas> canvas = UiLayout::CanvasOf(obj);
  if (!canvas) return {};
  const UiFrame frame = UiLayout::FrameOf(obj);
  Vec2 size = frame.size;
  // An image's drawn size can differ from its rectangle, and what shows is what counts here.
  if (auto image = obj.GetComponent<Image>()) size = image->DrawnSize(frame.size);
  const Vec2 c = frame.center();
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 of the corner picks right over left and bit 1 top over bottom. All four are needed,
    // since a turned element can have its extremes at any of them.
    const Vec2 local = c + Vec2((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f) * size;
    Vec2 screen;
    canvas->CanvasToScreen(Vec3(frame.toCanvas * Vec4(local, 0, 1)), screen);
    box.x0 = std::min(box.x0, screen.x);
    box.y0 = std::min(box.y0, screen.y);
    box.x1 = std::max(box.x1, screen.x);
    box.y1 = std::max(box.y1, screen.y);
  }
  return box;
}

ScreenReader::ScreenReader(World& world, render::Renderer& renderer, const render::Viewport& viewport)
    : world_(world), renderer_(renderer), viewport_(viewport) {}

std::vector<std::string> ScreenReader::Faults() {
  std::vector<std::string> faults;
  auto fault = [&](const GameObject& obj, const std::string& what) { faults.push_back(PathOf(obj) + ": " + what); };
  const int w = viewport_.width, h = viewport_.height;
  auto draw = [&] {
    renderer_.Draw(world_, w, h, viewport_);
    return render::ReadPixels(viewport_);
  };
  // Rows of the picture are top first; boxes count from the bottom.
  auto rgb = [&](const Pixels& px, int x, int y) {
    // Four bytes a pixel: in a picture 960 high, y = 0 reads row 959.
    const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return Vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
  };

  std::vector<Label> labels;
  std::vector<Pressable> buttons;
  std::vector<Backdrop> backdrops;
  // Runs parallel to backdrops: entry i is the drawing order of backdrops[i].
  std::vector<size_t> backdropOrder;
  const PixelBox banner = [&] {
    const Vec4 b = render::LayoutAds(viewport_, false, world_.Service<Screen>().safeInsets()).banner;
    return PixelBox{b.x, b.y, b.z, b.w};
  }();
  // Runs on across canvases, so orders can be compared between them. The first element gets 1,
  // which leaves 0 free to mean that nothing is covered.
  size_t order = 0;
  for (const Ref<Canvas>& canvas : Canvas::RootCanvases(world_)) {
    if (canvas->worldSpace()) continue;
    UiLayout::ForEachInDrawOrder(*canvas, [&](GameObject& obj, const UiFrame&) {
      ++order;
      if (auto text = obj.GetComponent<Text>();
          text && text->enabled() && !text->text().empty() && text->displayColor().a > 0.1f)
        labels.push_back({&obj, text.Get(), order});
      if (auto image = obj.GetComponent<Image>(); image && image->enabled()) {
        const Sprite* sprite = image->sprite();
        // Tint and sprite opacity multiply: 0.5 of each gives 0.25, too faint to count as a
        // backdrop.
        const float alpha = image->displayColor().a * (sprite ? sprite->color().a : 1.0f);
        if (alpha >= 0.3f && !(sprite && !sprite->iconOf().empty())) {
          Backdrop b{&obj, ScreenBoxOf(obj)};
          if (sprite) {
            b.shape = sprite->shape();
            b.cornerRadius = sprite->cornerRadius();
          }
          backdrops.push_back(b);
          backdropOrder.push_back(order);
        }
      }
      if (auto button = obj.GetComponent<Button>(); button && button->IsPressable()) {
        if (ScreenBoxOf(obj).Overlaps(banner)) fault(obj, "a button a player can press lies under the advert banner");
        buttons.push_back({&obj, button.Get(), order});
      }
    });
  }
  const Screen& screen = world_.Service<Screen>();
  const PixelBox safe{screen.safeOrigin().x, screen.safeOrigin().y, screen.safeOrigin().x + screen.safeSize().x,
                      screen.safeOrigin().y + screen.safeSize().y};
  auto outsideSafe = [&](const PixelBox& b) {
    return b.x0 < safe.x0 - 1 || b.y0 < safe.y0 - 1 || b.x1 > safe.x1 + 1 || b.y1 > safe.y1 + 1;
  };

  // What a full-screen picture (the dimmed backdrop of a panel) covers is not meant to be read.
  size_t modalFrom = 0;
  // The last match wins, so with stacked panels the uppermost decides. An element with the same
  // order as the picture is kept, as it sits on the same object.
  for (size_t i = 0; i < backdrops.size(); ++i) {
    const PixelBox& b = backdrops[i].box;
    if (b.x0 <= safe.x0 + 0.5f && b.y0 <= safe.y0 + 0.5f && b.x1 >= safe.x1 - 0.5f && b.y1 >= safe.y1 - 0.5f)
      modalFrom = backdropOrder[i];
  }
  std::erase_if(labels, [&](const Label& l) { return l.order < modalFrom; });
  std::erase_if(buttons, [&](const Pressable& b) { return b.order < modalFrom; });

  for (const Pressable& b : buttons) {
    const PixelBox box = ScreenBoxOf(*b.obj);
    if (outsideSafe(box)) fault(*b.obj, "a button a player can press lies outside the safe area");
    if (minTarget_ > 0 && std::min(box.x1 - box.x0, box.y1 - box.y0) < minTarget_ - 0.5f) {
      std::ostringstream os;
      os << "a button of " << std::lround(box.x1 - box.x0) << " x " << std::lround(box.y1 - box.y0)
         << " pixels is smaller than a touch target (" << minTarget_ << ")";
      fault(*b.obj, os.str());
    }
    // The button itself must be hit; the topmost element is looked up just to name what took the
    // press.
    const Ref<Button> hit = UiHitTest::ButtonAt(world_, box.Center());
    if (hit.Get() != b.button) {
      const Ref<GameObject> top = UiHitTest::TopmostAt(world_, box.Center());
      fault(*b.obj, "pressed at its centre, the press goes to " + (top ? PathOf(*top) : std::string("nothing")));
    }
  }

  // Drawn once with all labels on; each label's own picture is compared with this one.
  const Pixels full = draw();
  labelsRead_ = 0;
  for (const Label& label : labels) {
    ++labelsRead_;
    label.text->SetEnabled(false);
    const Pixels behind = draw();
    // Switched back on before anything else, so that the next comparison differs by one label and
    // the screen is left as it was found.
    label.text->SetEnabled(true);
    const Color c = label.text->displayColor();
    PixelBox glyphs{1e9f, 1e9f, -1e9f, -1e9f};
    std::vector<float> ratios;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec3 a = rgb(full, x, y), b = rgb(behind, x, y);
        const Vec3 d = glm::abs(a - b);
        // Differences adding up to less than about 25 of 255 steps over the three channels are not
        // taken for text.
        if (d.r + d.g + d.b < 0.1f) continue;
        glyphs = {std::min(glyphs.x0, x + 0.0f), std::min(glyphs.y0, y + 0.0f), std::max(glyphs.x1, x + 1.0f),
                  std::max(glyphs.y1, y + 1.0f)};
        // Uses the label's full colour over the background, not the drawn pixel, so that
        // anti-aliased edges don't lower the contrast. White at half opacity over black counts as
        // mid grey, about 5.3 : 1.
        const Vec3 ink = Vec3(c.r, c.g, c.b) * c.a + b * (1 - c.a);
        ratios.push_back(ContrastRatio(ink, b));
      }
    const std::string quoted = "\"" + label.text->text() + "\"";
    // Also guards what follows: with no changed pixels there is no ratio to pick and the glyph box
    // is still inside out.
    if (ratios.size() < 12) {
      fault(*label.obj, quoted + " does not show against what is behind it");
      continue;
    }
    std::sort(ratios.begin(), ratios.end());
    // The value a tenth of the way up: of 200 sorted ratios, the 20 lowest are passed over, so a
    // few bad pixels don't fail a label.
    const float low = ratios[ratios.size() / 10];
    if (low < 4.5f) {
      std::ostringstream os;
      os.precision(2);
      os << std::fixed << quoted << " has a contrast of " << low << " : 1 against what is behind it";
      fault(*label.obj, os.str());
    }
    const PixelBox own = ScreenBoxOf(*label.obj);
    if (outsideSafe(glyphs)) fault(*label.obj, quoted + " lies outside the safe area");
    if (minCaption_ > 0) {
      const UiFrame frame = UiLayout::FrameOf(*label.obj);
      // Screen pixels per canvas unit: a rectangle 40 units high shown 60 pixels high gives 1.5,
      // so font size 12 is drawn at 18.
      const float pixelsPerUnit = frame.size.y > 0 ? (own.y1 - own.y0) / frame.size.y : 0;
      const float drawn = static_cast<float>(label.text->fontSize()) * pixelsPerUnit;
      if (drawn < minCaption_ - 0.5f) {
        std::ostringstream os;
        os.precision(1);
        os << std::fixed << quoted << " is drawn at " << drawn << " pixels, below the smallest caption (" << minCaption_
           << ")";
        fault(*label.obj, os.str());
      }
    }
    if (glyphs.x0 < own.x0 - 2 || glyphs.y0 < own.y0 - 2 || glyphs.x1 > own.x1 + 2 || glyphs.y1 > own.y1 + 2)
      fault(*label.obj, quoted + " runs out of its rectangle");
    for (size_t i = 0; i < backdrops.size(); ++i) {
      const Backdrop& b = backdrops[i];
      // Passes over pictures drawn after the label, those beneath the full-screen one and those
      // the text doesn't touch.
      if (backdropOrder[i] > label.order || backdropOrder[i] < modalFrom || !b.box.Overlaps(glyphs)) continue;
      // A picture smaller than the text is a decoration beside it, not a box around it.
      if (b.box.x1 - b.box.x0 < glyphs.x1 - glyphs.x0 || b.box.y1 - b.box.y0 < glyphs.y1 - glyphs.y0) continue;
      // The shapes are convex, so holding the four corners means holding the whole text box.
      const bool inside = b.Holds({glyphs.x0, glyphs.y0}) && b.Holds({glyphs.x1, glyphs.y0}) &&
                          b.Holds({glyphs.x0, glyphs.y1}) && b.Holds({glyphs.x1, glyphs.y1});
      if (!inside) fault(*label.obj, quoted + " straddles the edge of " + PathOf(*b.obj));
    }
  }
  return faults;
}

}  // namespace sundae::test
