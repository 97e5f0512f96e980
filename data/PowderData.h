#pragma once
// A powder sprinkled on the stack. Powders are matched by type.
#include <cstdint>

#include "data/IData.h"

namespace sundae {

class PowderData : public IData {
 public:
  static constexpr DataKind kKind = DataKind::Powder;
  DataKind Kind() const override { return kKind; }

  enum class TYPE : int32_t {
    RainbowPastel = 0,
    RainbowPowder = 1,
    BrownPowder = 2,
    PinkPowder = 3,
    YellowPowder = 4,
    RedPowder = 5,
  };

  TYPE Type() const { return m_type; }
  void SetType(TYPE v) { m_type = v; }

  void Reflect(FieldSink& f) override;

 protected:
  FieldSink::Carries PrefabCarries() const override;

 private:
  TYPE m_type = TYPE::RainbowPastel;
};

}  // namespace sundae
