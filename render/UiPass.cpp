/*
 * Turns the canvases of a world into textured, tinted quads for the painter. Draw builds a matrix
 * from canvas units to clip space, DrawCanvas extends it for each element and measures how many
 * pixels a local unit covers, and the image and text steps use that scale to size their quads.
 * Quads are issued between the painter's Begin and End. DrawLabel opens and closes its own such
 * pair around the text step that canvas labels share.
 */
#include "render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "render/IconBaker.h"
#include "render/ScenePass.h"
#include "render/TextureCache.h"

namespace sundae::render {

namespace {

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Screen elements lie flat on the screen whatever depth their objects were given.
Mat4 Flatten(Mat4 m) {
  // glm indexes by column, then row, so this clears the row that yields clip z. Depth becomes 0,
  // midway between the near and far planes, and no element is clipped for its depth.
  m[0][2] = m[1][2] = m[2][2] = m[3][2] = 0;
  return m;
}

Vec2 ToPixels(const Mat4& toClip, Vec3 local, const Viewport& vp, bool& behind) {
  const Vec4 clip = toClip * Vec4(local, 1);
  // A point at or behind the eye has no usable projection. The tiny w only avoids a division by
  // zero; callers must discard the result when `behind` is set.
  behind = clip.w <= 1e-6f;
  const float w = behind ? 1e-6f : clip.w;
  // The viewport's x and y are left out: PixelScale uses only differences between points, where an
  // origin cancels out.
  return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(vp.width),
          (clip.y / w * 0.5f + 0.5f) * static_cast<float>(vp.height)};
}

// Screen pixels per local unit along the element's x and y at its centre.
Vec2 PixelScale(const Mat4& toClip, Vec2 at, const Viewport& vp) {
  // Projects the centre and its neighbours one unit along x and y. If they land at (100, 50),
  // (102, 50) and (100, 53), the scale is (2, 3). In perspective this holds exactly only near the
  // centre.
  bool b0 = false, b1 = false, b2 = false;
  const Vec2 p0 = ToPixels(toClip, Vec3(at, 0), vp, b0);
  const Vec2 px = ToPixels(toClip, Vec3(at.x + 1, at.y, 0), vp, b1);
  const Vec2 py = ToPixels(toClip, Vec3(at.x, at.y + 1, 0), vp, b2);
  // Zero tells DrawCanvas to skip the element.
  if (b0 || b1 || b2) return {0, 0};
  return {glm::length(px - p0), glm::length(py - p0)};
}

}  // namespace

UiPass::UiPass(UiPainter& painter, TextCache& text, TextureCache& textures, IconBaker& icons)
    : painter_(painter), text_(text), textures_(textures), icons_(icons) {}

void UiPass::Draw(World& world, const Viewport& viewport, const SceneView* camera) {
  if (!painter_.valid()) return;
  const Mat4 pixelsToClip =
      glm::ortho(0.0f, static_cast<float>(viewport.width), 0.0f, static_cast<float>(viewport.height));
  // World-space canvases first, inside the 3D scene; then the screen canvases over everything.
  for (bool worldSpace : {true, false}) {
    if (worldSpace && !camera) continue;
    // Only world-space canvases are depth tested, so scene objects can hide them.
    painter_.Begin(worldSpace);
    for (const auto& canvas : Canvas::RootCanvases(world)) {
      if (canvas->worldSpace() != worldSpace) continue;
      Mat4 canvasToClip;
      if (worldSpace) {
        canvasToClip = camera->projection * camera->view * canvas->transform().localToWorld();
      } else {
        canvasToClip = Flatten(pixelsToClip * canvas->toScreen());
      }
      DrawCanvas(*canvas, canvasToClip, viewport);
    }
    painter_.End();
  }
}

void UiPass::DrawCanvas(const Canvas& canvas, const Mat4& canvasToClip, const Viewport& viewport) {
  UiLayout::ForEachInDrawOrder(canvas, [&](GameObject& obj, const UiFrame& frame) {
    Mat4 toClip = canvasToClip * frame.toCanvas;
    if (!canvas.worldSpace()) toClip = Flatten(toClip);
    const Vec2 scale = PixelScale(toClip, frame.center(), viewport);
    // The check also protects DrawTextBox, which divides by pixelScale.x.
    if (scale.x <= 0 || scale.y <= 0) return;  // squeezed flat or behind the camera
    // An object's components are drawn in list order, so a later one covers an earlier one.
    for (const auto& c : obj.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get()))
        DrawImage(*image, frame, toClip, scale);
      else if (const auto* text = dynamic_cast<const Text*>(c.get()))
        DrawText(*text, frame, toClip, scale);
    }
  });
}

void UiPass::DrawImage(const Image& image, const UiFrame& frame, const Mat4& toClip, Vec2 pixelScale) {
  QuadStyle style;
  Color color = image.displayColor();
  if (const Sprite* sprite = image.sprite()) {
    const Color& s = sprite->color();
    // The image's and the sprite's colours multiply: alpha 0.5 on both gives 0.25.
    color = {color.r * s.r, color.g * s.g, color.b * s.b, color.a * s.a};
    style.shape = sprite->shape();
    style.cornerRadius = sprite->cornerRadius();
    if (!sprite->iconOf().empty()) {
      style.texture = icons_.Lookup(sprite->iconOf());
      if (!style.texture) return;  // no picture of that asset: nothing rather than a blank box
      // An icon fills its whole rectangle, whatever shape the sprite asks for.
      style.shape = SpriteShape::Rectangle;
    } else if (!sprite->texture().empty()) {
      // Unlike an icon, a picture that cannot be loaded gives texture 0, and the shape is still
      // drawn in its plain colour.
      style.texture = textures_.Get(sprite->texture()).texture;
    }
  }
  style.color = ToVec4(color);
  if (style.color.a <= 0) return;
  style.fill = image.fillMethod();
  style.fillAmount = image.fillAmount();
  style.fillOrigin = image.fillOrigin();
  style.fillClockwise = image.fillClockwise();
  const Vec2 drawn = image.DrawnSize(frame.size);
  const Vec2 center = frame.center();
  // The drawn size stays centred in the frame: 100 x 100 in a 200 x 100 frame around (0, 0) spans
  // -50 to 50 on both axes.
  Vec2 min = center - drawn * 0.5f, max = center + drawn * 0.5f;
  // A plain picture that reaches the safe area's edge goes on to the screen's edge.
  if (drawn == frame.size && style.fill == FillMethod::None) {
    // Bleed holds left, bottom, right and top distances, each pushing its edge outwards.
    min -= Vec2(frame.bleed.x, frame.bleed.y);
    max += Vec2(frame.bleed.z, frame.bleed.w);
  }
  painter_.Quad(toClip, min, max, (max - min) * pixelScale, style);
}

void UiPass::DrawText(const Text& text, const UiFrame& frame, const Mat4& toClip, Vec2 pixelScale) {
  if (text.text().empty()) return;
  DrawTextBox(text.text(), text.font(), static_cast<float>(text.fontSize()), text.bold(), ToVec4(text.displayColor()),
              static_cast<int>(text.alignment()), frame.min(), frame.max(), toClip, pixelScale);
}

void UiPass::DrawTextBox(const std::string& text, const std::string& font, float fontSize, bool bold, Vec4 color,
                         int alignment, Vec2 min, Vec2 max, const Mat4& toClip, Vec2 pixelScale) {
  if (color.a <= 0 || fontSize <= 0) return;
  // Alignment counts row by row: 5 gives column 2 and row 1, the right edge at middle height.
  // Values outside 0 to 8 are clamped.
  const int column = std::clamp(alignment, 0, 8) % 3;  // left, centre, right
  const int row = std::clamp(alignment, 0, 8) / 3;     // upper, middle, lower
  // The font is rendered at its size on screen, so text stays sharp: size 20 at scale 1.5 is drawn
  // at 30 pixels.
  const int pixels = static_cast<int>(std::lround(fontSize * pixelScale.y));
  if (pixels < 1) return;
  const int wrap = std::max(0, static_cast<int>(std::floor((max.x - min.x) * pixelScale.x)));
  // The column numbers equal the TextAlign values, so the cast also aligns wrapped lines within
  // the texture.
  const TextTexture& tex = text_.Get(text, font, pixels, bold, wrap, static_cast<TextAlign>(column));
  if (!tex.texture) return;
  // Local units per rendered pixel, from the size the font was really drawn at.
  const float unitsY = fontSize / static_cast<float>(pixels);
  // Undoes uneven scaling so letters keep their proportions. At scale (2, 1) with size 20, unitsY
  // is 1 and unitsX 0.5: a 100 pixel wide texture spans 50 units, again 100 pixels on screen.
  const float unitsX = unitsY * pixelScale.y / pixelScale.x;
  const Vec2 size(static_cast<float>(tex.width) * unitsX, static_cast<float>(tex.height) * unitsY);
  Vec2 at;
  at.x = column == 0 ? min.x : column == 1 ? (min.x + max.x - size.x) * 0.5f : max.x - size.x;
  // Y grows upwards, so the upper row is aligned to max.y. Text taller than the box runs past its
  // edges.
  at.y = row == 0 ? max.y - size.y : row == 1 ? (min.y + max.y - size.y) * 0.5f : min.y;
  QuadStyle style;
  style.color = color;
  style.texture = tex.texture;
  painter_.Quad(toClip, at, at + size, size * pixelScale, style);
}

void UiPass::DrawLabel(const std::string& text, Vec4 box, int pixelSize, bool bold, Vec4 color, int alignment,
                       const Viewport& viewport) {
  // One local unit is one pixel here, which is why the text box gets a scale of (1, 1). The empty
  // font name selects the default font.
  const Mat4 toClip = glm::ortho(0.0f, static_cast<float>(viewport.width), 0.0f, static_cast<float>(viewport.height));
  painter_.Begin(false);
  DrawTextBox(text, "", static_cast<float>(pixelSize), bold, color, alignment, Vec2(box.x, box.y), Vec2(box.z, box.w),
              toClip, Vec2(1, 1));
  painter_.End();
}

}  // namespace sundae::render
