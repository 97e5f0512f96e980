#pragma once
// Which screen element a finger lands on.
//
// Elements that catch presses are active objects carrying an enabled graphic with
// raycastTarget on, or an enabled button. Of those whose rectangle holds the point, the one
// drawn last (on top) wins; objects that are inactive, destroyed or under an inactive or
// disabled canvas are not there for the finger. World-space canvases take no presses.
#include "platform/Handle.h"
#include "platform/Math.h"

namespace sundae {

class Button;
class GameObject;
class World;

class UiHitTest {
 public:
  // The topmost element under the screen point (pixels, origin bottom-left); empty if none.
  static Ref<GameObject> TopmostAt(World& world, Vec2 screenPoint);

  // The button a press at this point goes to: the nearest enabled button on the topmost
  // element or on its ancestors within the canvas, provided it is interactable. Empty when the
  // point hits nothing, an element of no button, or a button that is not interactable: those
  // swallow the press, so a panel in front keeps presses from the buttons behind it.
  static Ref<Button> ButtonAt(World& world, Vec2 screenPoint);
};

}  // namespace sundae
