/*
 * Connects an element's stored anchors and sizeDelta with its Transform and its actual size.
 * Position is read and written straight on the Transform, while sizes are computed through
 * UiLayout on each call.
 */
#include "platform/ui/UiRect.h"

#include "platform/GameObject.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/UiLayout.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(UiRect)

Vec2 UiRect::anchoredPosition() const {
  const Vec3& p = transform().localPosition();
  return Vec2(p.x, p.y);
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  const Vec3& old = transform().localPosition();
  transform().SetLocalPosition(Vec3(p.x, p.y, old.z));
}

Vec2 UiRect::size() const { return UiLayout::FrameOf(*gameObject()).size; }

void UiRect::SetWidth(float width) {
  const Vec2 parent = UiLayout::ParentSizeOf(*gameObject());
  sizeDelta_.x = width - parent.x * (anchorMax_.x - anchorMin_.x);
}

void UiRect::SetHeight(float height) {
  const Vec2 parent = UiLayout::ParentSizeOf(*gameObject());
  sizeDelta_.y = height - parent.y * (anchorMax_.y - anchorMin_.y);
}

void UiRect::Reflect(FieldSink& f) {
  f.Field("anchorMin", anchorMin_);
  f.Field("anchorMax", anchorMax_);
  f.Field("pivot", pivot_);
  f.Field("sizeDelta", sizeDelta_);
}

}  // namespace sundae
