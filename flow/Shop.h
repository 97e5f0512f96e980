#pragma once
// The shutter over the shop window of the level scene. The level controller lifts it when a
// level opens: slowly on the first level of a run, placed open at once on every later one.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class Shop : public Component {
 public:
  static constexpr float kOpenY = 2.6f;
  static constexpr float kClosedY = 1.4f;
  static constexpr float kSlideTime = 1.0f;

  // Moves the shutter's local y to the open (status true) or closed height: at once with
  // `moveFast` (x and z kept), otherwise by a tween over 1 s.
  void OpenShop(bool status, bool moveFast);

  const Ref<GameObject>& shopWindowShield() const { return m_shopWindowShield; }
  void SetShopWindowShield(Ref<GameObject> shield) { m_shopWindowShield = std::move(shield); }
  void Reflect(FieldSink& f) override;

 private:
  Ref<GameObject> m_shopWindowShield;
};

}  // namespace sundae
