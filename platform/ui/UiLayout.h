#pragma once
// Works out where screen elements lie: the frame (rectangle and matrix to canvas space) of
// any object under a canvas, and a walk over a canvas in drawing order that hands each
// element its frame. The renderer draws from the same walk that presses are tested with.
#include <functional>
#include <optional>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/UiFrame.h"

namespace sundae {

class Canvas;
class GameObject;

class UiLayout {
 public:
  // The outermost canvas above the object (or on it); empty when it is under none.
  static Ref<Canvas> CanvasOf(const GameObject& obj);

  // The object's frame. Objects under no canvas are laid out from their scene root as if it
  // were a zero-size rectangle.
  static UiFrame FrameOf(const GameObject& obj);
  // Size of the rectangle the object's anchors refer to.
  static Vec2 ParentSizeOf(const GameObject& obj);
  // The frame of `child` inside a parent whose frame is given.
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);

  // Visits the canvas object and every active, not destroyed object below it, parents before
  // children, children in order (later ones draw above). The visitor must not change the
  // hierarchy.
  static void ForEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit);

  // The point of the element's plane (its own space) that shows at a canvas point; false
  // when the element is squeezed flat (scale 0) so nothing of it shows.
  static bool CanvasToLocal(const UiFrame& frame, Vec2 canvasPoint, Vec2& local);

  // The screen pixel at the centre of an element on a screen canvas (none on a world-space
  // canvas or under no canvas). Where a player would put the finger to press it.
  static std::optional<Vec2> ScreenCenterOf(const GameObject& obj);
  // The screen box (min x, min y, max x, max y in pixels) around the element's rectangle, on a
  // screen canvas (none elsewhere).
  static std::optional<Vec4> ScreenBoxOf(const GameObject& obj);
};

}  // namespace sundae
