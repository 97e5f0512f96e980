#pragma once
// A topping item lowered onto the stack. Items are matched by type.
#include <cstdint>

#include "data/IData.h"

namespace sundae {

class ItemData : public IData {
 public:
  static constexpr DataKind kKind = DataKind::Item;
  DataKind Kind() const override { return kKind; }

  enum class TYPE : int32_t { Candy = 0, Umbrella = 1, Shoko = 2 };

  TYPE Type() const { return m_type; }
  void SetType(TYPE v) { m_type = v; }

  void Reflect(FieldSink& f) override;

 protected:
  FieldSink::Carries PrefabCarries() const override;

 private:
  TYPE m_type = TYPE::Candy;
};

}  // namespace sundae
