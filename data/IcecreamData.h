#pragma once
// A scoop or a fruit. By convention a scoop has `FruitType() == FRUITTYPE::None` and a fruit
// has `IcecreamType() == ICECREAMTYPE::None`; the order matching relies on it.
#include <cstdint>

#include "data/IData.h"

namespace sundae {

class IcecreamData : public IData {
 public:
  static constexpr DataKind kKind = DataKind::Icecream;
  DataKind Kind() const override { return kKind; }

  enum class CATEGORY : int32_t { Icecream = 0, Fruit = 1 };

  enum class ICECREAMTYPE : int32_t {
    None = -1,
    IcecreamRegular = 0,
    IcecreamStrawberry = 1,
    IcecreamChocolate = 2,
    IcecreamBanana = 3,
    IcecreamGrape = 4,
    IcecreamPineApple = 5,
    IcecreamBlueBerry = 6,
    IcecreamCookie = 7,
    IcecreamPastel = 8,
    IcecreamOreo = 9,
    Poop = 10,
  };

  enum class FRUITTYPE : int32_t {
    None = -1,
    Strawberry = 0,
    Banana = 1,
    PineApple = 2,
    Pepper = 3,
    OreoBiscuit = 4,
    CookieBiscuit = 5,
    KitkatBiscuit = 6,
  };

  // The sliced form of a fruit, in the same order as FRUITTYPE.
  enum class TYPESLICED : int32_t {
    None = -1,
    StrawberrySliced = 0,
    BananaSliced = 1,
    PineAppleSliced = 2,
    PepperSliced = 3,
    OreoBiscuitSliced = 4,
    CookieBiscuitSliced = 5,
    KitkatBiscuitSliced = 6,
  };

  // Indexes the level's table of scoop materials (entries 0 to 7); a painted piece never
  // carries None.
  enum class COLOR : int32_t {
    None = -1,
    General = 0,
    White = 1,
    Red = 2,
    Blue = 3,
    Brown = 4,
    Pink = 5,
    Yellow = 6,
    Orange = 7,
  };

  CATEGORY Category() const { return m_category; }
  void SetCategory(CATEGORY v) { m_category = v; }
  const Template* SlicePrefab() const { return m_slicePrefab; }
  void SetSlicePrefab(const Template* v) { m_slicePrefab = v; }
  ICECREAMTYPE IcecreamType() const { return m_icecreamType; }
  void SetIcecreamType(ICECREAMTYPE v) { m_icecreamType = v; }
  FRUITTYPE FruitType() const { return m_fruitType; }
  void SetFruitType(FRUITTYPE v) { m_fruitType = v; }
  TYPESLICED TypeSliced() const { return m_typeSliced; }
  void SetTypeSliced(TYPESLICED v) { m_typeSliced = v; }
  COLOR Color() const { return m_color; }
  void SetColor(COLOR v) { m_color = v; }

  void Reflect(FieldSink& f) override;

 protected:
  FieldSink::Carries PrefabCarries() const override;

 private:
  // A new record is a regular scoop whose fruit field reads Strawberry (the zero value);
  // only the sliced form and the colour start at None.
  CATEGORY m_category = CATEGORY::Icecream;
  const Template* m_slicePrefab = nullptr;
  ICECREAMTYPE m_icecreamType = ICECREAMTYPE::IcecreamRegular;
  FRUITTYPE m_fruitType = FRUITTYPE::Strawberry;
  TYPESLICED m_typeSliced = TYPESLICED::None;
  COLOR m_color = COLOR::None;
};

}  // namespace sundae
