#pragma once
// How a screen looks with an offer and without it: the parts that belong to the offer (a
// meter and its hint, a "No, thanks" caption beside the offer's button) and the parts that
// stand in for them when the offer is not made (a plain "Continue"). Designers' content; both
// lists may be empty.
#include <vector>

#include "platform/GameObject.h"

namespace sundae {

class FieldSink;

struct OfferLook {
  std::vector<Ref<GameObject>> withOffer;
  std::vector<Ref<GameObject>> withoutOffer;

  void Reflect(FieldSink& f);
  // Shows the parts of an offer that is made (true) or not made (false), and hides the others.
  void Show(bool offered) const;
};

}  // namespace sundae
