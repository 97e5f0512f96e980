/*
 * Finds the element under a screen point by walking the root canvases and their elements in
 * drawing order and keeping the last hit. ButtonAt then climbs from that element towards its
 * canvas to find the button that gets the press. The topmost element is settled before any button
 * is looked for, so an element in front blocks those behind it even when it leads to no button.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace sundae {

namespace {

bool CatchesPresses(const GameObject& obj) {
  for (auto& c : obj.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget()) return true;
    if (dynamic_cast<const Button*>(c.get())) return true;
  }
  return false;
}

}  // namespace

Ref<GameObject> UiHitTest::TopmostAt(World& world, Vec2 screenPoint) {
  GameObject* top = nullptr;
  for (auto& canvas : Canvas::RootCanvases(world)) {
    Vec2 canvasPoint;
    if (!canvas->ScreenToCanvas(screenPoint, canvasPoint)) continue;
    UiLayout::ForEachInDrawOrder(*canvas, [&](GameObject& obj, const UiFrame& frame) {
      Vec2 local;
      if (CatchesPresses(obj) && UiLayout::CanvasToLocal(frame, canvasPoint, local) && frame.Contains(local))
        top = &obj;
    });
  }
  return top ? top->Self() : Ref<GameObject>();
}

Ref<Button> UiHitTest::ButtonAt(World& world, Vec2 screenPoint) {
  auto top = TopmostAt(world, screenPoint);
  if (!top) return {};
  const GameObject* canvasObject = UiLayout::CanvasOf(*top)->gameObject();
  for (const Transform* t = &top->transform(); t; t = t->parent()) {
    const GameObject& obj = *t->gameObject();
    // The nearest enabled button decides alone: if it is not interactable, the press ends here and
    // does not go on to a button further up.
    for (auto& button : obj.GetComponents<Button>())
      if (button->enabled()) return button->interactable() ? button : Ref<Button>();
    if (&obj == canvasObject) break;  // buttons outside the canvas are not part of this screen
  }
  return {};
}

}  // namespace sundae
