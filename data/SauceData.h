#pragma once
// A sauce. Sauces are matched by colour; the material paints a piece's sauce layer.
#include <cstdint>

#include "data/IData.h"
#include "platform/render/Material.h"

namespace sundae {

class SauceData : public IData {
 public:
  static constexpr DataKind kKind = DataKind::Sauce;
  DataKind Kind() const override { return kKind; }

  // Not the scoop colours: equal names have different numbers (Red is 0 here, 2 there).
  enum class COLOR : int32_t { Red = 0, Brown = 1, Blue = 2, Green = 3, Pink = 4, Yellow = 5 };

  COLOR Color() const { return m_color; }
  void SetColor(COLOR v) { m_color = v; }
  const Material* material() const { return m_material; }
  void SetMaterial(const Material* v) { m_material = v; }

  void Reflect(FieldSink& f) override;

 protected:
  FieldSink::Carries PrefabCarries() const override;

 private:
  COLOR m_color = COLOR::Red;
  const Material* m_material = nullptr;
};

}  // namespace sundae
