#pragma once
// Draws a world's screen elements: every active canvas in drawing order (see
// platform/ui/Canvas.h), each element of it in the order UiLayout walks them, images as shaped,
// tinted and filled rectangles and text labels as textures from the text cache. Screen canvases
// are laid out on the game's viewport; world-space canvases are seen through the 3D camera and
// hidden behind what stands in front of them.
#include <string>

#include "platform/Math.h"
#include "render/TextCache.h"
#include "render/UiPainter.h"
#include "render/Viewport.h"

namespace sundae {
class Canvas;
class GameObject;
class Image;
class Text;
class World;
struct UiFrame;
}  // namespace sundae

namespace sundae::render {

class IconBaker;
class TextureCache;
struct SceneView;

class UiPass {
 public:
  UiPass(UiPainter& painter, TextCache& text, TextureCache& textures, IconBaker& icons);

  // `camera` is the 3D view for world-space canvases (none: they are not drawn).
  void Draw(World& world, const Viewport& viewport, const SceneView* camera);

  // A text label in pixels of the viewport, drawn on its own (outside Draw): `box` is (min x,
  // min y, max x, max y).
  void DrawLabel(const std::string& text, Vec4 box, int pixelSize, bool bold, Vec4 color, int alignment,
                 const Viewport& viewport);

 private:
  void DrawCanvas(const Canvas& canvas, const Mat4& canvasToClip, const Viewport& viewport);
  void DrawImage(const Image& image, const UiFrame& frame, const Mat4& toClip, Vec2 pixelScale);
  void DrawText(const Text& text, const UiFrame& frame, const Mat4& toClip, Vec2 pixelScale);
  void DrawTextBox(const std::string& text, const std::string& font, float fontSize, bool bold, Vec4 color,
                   int alignment, Vec2 min, Vec2 max, const Mat4& toClip, Vec2 pixelScale);

  UiPainter& painter_;
  TextCache& text_;
  TextureCache& textures_;
  IconBaker& icons_;
};

}  // namespace sundae::render
