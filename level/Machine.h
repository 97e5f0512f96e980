#pragma once
// Base of the pipe stations (Gate, SauceGenerator, PowderGenerator, ProgMechine): connects
// them to the level controller's stack events while they are enabled. Events that arrive
// while a station is disabled are missed.
#include "platform/Component.h"

namespace sundae {

class Machine : public Component {
 public:
  // The stack has grown by one scoop or fruit.
  virtual void OnGetIceCream() = 0;
  // The stack has lost that many pieces.
  virtual void OnLooseIceCream(int looseIcecreamCount) = 0;

 protected:
  // Subscribes to the stack events; stations that override it call it too.
  void OnEnable() override;
  // Unsubscribes.
  void OnDisable() override;
};

}  // namespace sundae
