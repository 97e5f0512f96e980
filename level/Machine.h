#pragma once
// Base of the pipe stations (Gate, SauceGenerator, PowderGenerator, ProgMechine): connects
// them to the level controller's stack events while they are enabled. Events that arrive
// while a station is disabled are missed.
#include <optional>

#include "data/IData.h"
#include "platform/Component.h"

namespace sundae {

class Machine : public Component {
 public:
  // The stack has grown by one scoop or fruit.
  virtual void OnGetIceCream() = 0;
  // The stack has lost that many pieces.
  virtual void OnLooseIceCream(int looseIcecreamCount) = 0;

  // ---- what the bots' eyes and the shop's preview ask of a station
  // The object whose contact box the runner meets: the station's own, or its nearest
  // ancestor's (a zone's generator sits below its box); null without one.
  GameObject* ContactObject() const;
  // Whether what the station gives the stack is in `order`; none when it gives nothing.
  virtual std::optional<bool> GivesOrdered(const DataList& order) const = 0;
  // Whether the runner stops at the station while it works (a gate is passed through).
  virtual bool StopsRunner() const { return true; }

 protected:
  // Whether `record` is one of the order's entries (none is not).
  static bool InOrder(const DataList& order, const IData* record);
  // Subscribes to the stack events; stations that override it call it too.
  void OnEnable() override;
  // Unsubscribes.
  void OnDisable() override;
};

}  // namespace sundae
