/*
 * Registers SauceData as an asset and passes its colour and material to a FieldSink.
 */
#include "data/SauceData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(SauceData)

void SauceData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_color", m_color);
  f.Field("m_material", m_material);
}

}  // namespace sundae
