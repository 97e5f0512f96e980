#pragma once
// A sauce gate: the runner passing through it has its sauce poured over the whole stack (the
// level controller does the pouring). Its pipe climbs 0.5 along local y per collected scoop
// or fruit and drops 0.5 per lost piece.
#include "level/Machine.h"
#include "level/PipeState.h"

namespace sundae {

class SauceData;

class Gate : public Machine {
 public:
  static constexpr int kAxis = 1;
  static constexpr float kUpStep = 0.5f;
  static constexpr float kDownStep = 0.5f;

  const SauceData* Data() const { return m_sauceData; }
  std::optional<bool> GivesOrdered(const DataList& order) const override;
  bool StopsRunner() const override { return false; }

  void OnGetIceCream() override;
  void OnLooseIceCream(int looseIcecreamCount) override;

  // Template settings (and tests).
  void SetData(const SauceData* sauce) { m_sauceData = sauce; }
  PipeState& pipe() { return pipe_; }
  void Reflect(FieldSink& f) override;

 protected:
  // Every frame: the pipe approaches its target.
  void Update() override;

 private:
  PipeState pipe_;
  const SauceData* m_sauceData = nullptr;
};

}  // namespace sundae
