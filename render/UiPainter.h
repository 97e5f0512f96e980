#pragma once
// Draws the flat pictures of the interface: one rectangle at a time, in a colour, optionally
// textured, shaped as a rectangle, an ellipse or a rounded box, and optionally filled only in
// part (horizontally, vertically or radially, see platform/ui/Image.h).
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "render/GlProgram.h"

namespace sundae::render {

struct QuadStyle {
  Vec4 color{1, 1, 1, 1};
  unsigned texture = 0;  // 0: none
  SpriteShape shape = SpriteShape::Rectangle;
  float cornerRadius = 0;  // fraction of the shorter side, for rounded boxes
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
};

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool valid() const { return program_.valid(); }
  // Sets up blending; `depthTest` for elements placed in the 3D scene.
  void Begin(bool depthTest);
  // The rectangle [min, max] of a local plane, shown through `localToClip`; `pixels` is its
  // size on screen, for smooth shape edges.
  void Quad(const Mat4& localToClip, Vec2 min, Vec2 max, Vec2 pixels, const QuadStyle& style);
  void End();

 private:
  GlProgram program_;
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  unsigned white_ = 0;
  int uMatrix_ = -1, uRect_ = -1, uColor_ = -1, uTexture_ = -1, uShape_ = -1, uRadius_ = -1, uPixels_ = -1;
  int uFill_ = -1, uFillAmount_ = -1, uFillOrigin_ = -1, uClockwise_ = -1;
};

}  // namespace sundae::render
