#pragma once
// The root of a tree of screen elements.
//
// A screen canvas covers the screen's safe area (Screen: the screen less a phone's notch and
// home bar). It is laid out in canvas units for a reference resolution (portrait 1080×1920 by
// default) and scaled to that area by its screen match mode:
//   - MatchWidthOrHeight: the scale is taken between the width ratio (matchWidthOrHeight 0)
//     and the height ratio (1), on a logarithmic scale, so a screen of another shape keeps the
//     chosen side exactly;
//   - Expand: the smaller of the two ratios, so the whole reference rectangle fits on every
//     shape and the canvas grows along the other side (a tall phone gets a taller canvas, a
//     tablet a wider one): what is laid out for the reference never overlaps elsewhere;
//   - Shrink: the larger ratio, so the canvas is never larger than the reference.
// Canvas space has its origin at the safe area's centre, x right, y up. An image that reaches
// an edge of the safe area is drawn on to the screen's edge (UiFrame::bleed), so backgrounds
// and dims still cover the whole screen.
//
// A world-space canvas is placed in the 3D world by its own Transform and has the size of
// its own UiRect (the reference resolution without one); it is drawn through the main camera
// and takes no presses.
//
// Elements draw in tree order: a parent before its children, earlier children before later
// ones, so later children draw above. Canvases draw by sortingOrder, then creation order. A
// canvas below another canvas is laid out as a plain element of the outer one.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class FieldSink;

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
 public:
  const Vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
  bool worldSpace() const { return worldSpace_; }
  void SetWorldSpace(bool on) { worldSpace_ = on; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit (1 on a world-space canvas).
  float scaleFactor() const;
  // The canvas rectangle in canvas units and its pivot.
  Vec2 size() const;
  Vec2 pivot() const;
  // How far the screen reaches beyond the canvas rectangle on each side (left, bottom, right,
  // top) in canvas units: the safe area's insets (none on a world-space canvas).
  Vec4 bleed() const;
  // Canvas space to screen pixels, as a matrix (identity on a world-space canvas).
  Mat4 toScreen() const;

  // Screen pixels to canvas space and back; false (out unchanged) on a world-space canvas.
  bool ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const;
  // On a world-space canvas the point is seen through the main camera (false without one).
  bool CanvasToScreen(Vec3 canvasPoint, Vec2& screenPoint) const;

  // Active, enabled outermost canvases in drawing order (the last one draws on top).
  static std::vector<Ref<Canvas>> RootCanvases(World& world);

  void Reflect(FieldSink& f) override;

 protected:
  // A world with a canvas handles presses: the first canvas brings up the UI input service.
  void Awake() override;

 private:
  Vec2 SafeReference() const;

  Vec2 referenceResolution_{1080, 1920};
  float matchWidthOrHeight_ = 0;
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  bool worldSpace_ = false;
  int sortingOrder_ = 0;
};

}  // namespace sundae
