#pragma once
// The root of a tree of screen elements.
//
// A screen canvas covers the whole screen. It is laid out in canvas units for a reference
// resolution (portrait 1080×1920 by default) and scaled to the real screen: the scale is
// taken between the width ratio (matchWidthOrHeight 0) and the height ratio (1), on a
// logarithmic scale, so a screen of another shape keeps the chosen side exactly. Canvas
// space has its origin at the screen's centre, x right, y up.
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

class Canvas : public Component {
 public:
  const Vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  bool worldSpace() const { return worldSpace_; }
  void SetWorldSpace(bool on) { worldSpace_ = on; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit (1 on a world-space canvas).
  float scaleFactor() const;
  // The canvas rectangle in canvas units and its pivot.
  Vec2 size() const;
  Vec2 pivot() const;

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
  bool worldSpace_ = false;
  int sortingOrder_ = 0;
};

}  // namespace sundae
