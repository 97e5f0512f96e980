#include "data/IcecreamData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(IcecreamData)

// The runner picks a piece up through the box on its root, which carries the piece's Icecream.
FieldSink::Carries IcecreamData::PrefabCarries() const {
  return {{"Icecream", "BoxCollider"}, {}, "a scoop or fruit on the track"};
}

void IcecreamData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_category", m_category);
  // A fruit joins the stack as its slice, which the stack finds by its Icecream.
  f.Field("m_slicePrefab", m_slicePrefab, FieldSink::Carries{{"Icecream"}, {}, "the stack, for a fruit's slice"});
  f.Field("m_icecreamType", m_icecreamType);
  f.Field("m_fruitType", m_fruitType);
  f.Field("m_typeSliced", m_typeSliced);
  f.Field("m_color", m_color);
}

}  // namespace sundae
