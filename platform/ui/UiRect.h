#pragma once
// The layout rectangle of a screen element.
//
// The rectangle hangs from an anchor area inside the parent's rectangle: anchorMin and
// anchorMax are fractions of the parent's size (0,0 bottom-left, 1,1 top-right). Equal
// anchors give a fixed-size element (its size is sizeDelta); spread anchors stretch it with
// the parent (its size is the anchor span plus sizeDelta). The pivot (fractions of the
// element's own size) is the point that the element is placed, rotated and scaled about.
//
// The element's position is its Transform's local position: x and y are the pivot's offset
// from the anchor point (with centred anchors under a centred parent, simply the offset from
// the parent's centre), z only matters on world-space canvases. So moving, tweening or
// shaking the local position moves the element, and the Transform's local rotation and scale
// turn and scale it. Objects under a canvas without a UiRect act as zero-size rectangles
// with centred anchors and pivot.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class FieldSink;

class UiRect : public Component {
 public:
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetPivot(Vec2 p) { pivot_ = p; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // The pivot's offset from the anchor point: the Transform's local x and y.
  Vec2 anchoredPosition() const;
  // Sets the Transform's local x and y; z is kept.
  void SetAnchoredPosition(Vec2 p);

  // The rectangle's actual size in canvas units, given the parent's current size.
  Vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // Gives the rectangle this actual size along one axis, keeping its anchors.
  void SetWidth(float width);
  void SetHeight(float height);

  void Reflect(FieldSink& f) override;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace sundae
