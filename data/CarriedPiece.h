#pragma once
// What one carried piece of the stack holds, as the order rules see it: its scoop or fruit
// and whatever sauce, powder and topping item it was given. Any of the four may be absent.
namespace sundae {

class IcecreamData;
class ItemData;
class PowderData;
class SauceData;

struct CarriedPiece {
  const IcecreamData* icecream = nullptr;
  const SauceData* sauce = nullptr;
  const PowderData* powder = nullptr;
  const ItemData* item = nullptr;
};

}  // namespace sundae
