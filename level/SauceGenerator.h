#pragma once
// A sauce zone: while the runner stands in it, sauce drops from the zone's emitter fall on
// the top piece (the level controller stops the runner and makes the top piece solid). Its
// nozzle follows the stack height along local z: 0.6 per scoop or fruit, 0.6 per lost piece.
#include "level/Machine.h"
#include "level/PipeState.h"

namespace sundae {

class SauceGenerator : public Machine {
 public:
  static constexpr int kAxis = 2;
  static constexpr float kUpStep = 0.6f;
  static constexpr float kDownStep = 0.6f;

  void OnGetIceCream() override;
  void OnLooseIceCream(int looseIcecreamCount) override;
  // The sauce of the zone's drops (below its contact box).
  std::optional<bool> GivesOrdered(const DataList& order) const override;

  PipeState& pipe() { return pipe_; }
  void Reflect(FieldSink& f) override;

 protected:
  // Every frame: the nozzle approaches its target.
  void Update() override;

 private:
  PipeState pipe_;
};

}  // namespace sundae
