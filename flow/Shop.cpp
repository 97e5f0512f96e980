/*
 * Places one shield object at either of two heights, by writing its local position or by handing
 * the move to the tween service.
 */
#include "flow/Shop.h"

#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/tween/Tweens.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Shop)

void Shop::Reflect(FieldSink& f) { f.Field("m_shopWindowShield", m_shopWindowShield); }

void Shop::OpenShop(bool status, bool moveFast) {
  // With no shield set there is nothing to move, so both paths are skipped.
  if (!m_shopWindowShield) return;
  GameObject& shield = *m_shopWindowShield;
  const float y = status ? kOpenY : kClosedY;
  if (moveFast) {
    Vec3 p = shield.transform().localPosition();
    p.y = y;
    shield.transform().SetLocalPosition(p);
    return;
  }
  world().Service<Tweens>().LocalMoveY(shield, y, kSlideTime);
}

}  // namespace sundae
