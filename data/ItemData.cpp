/*
 * Registers the topping record and reflects its type after the base's part.
 */
#include "data/ItemData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(ItemData)

void ItemData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_type", m_type);
}

}  // namespace sundae
