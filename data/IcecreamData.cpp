/*
 * Registers the scoop and fruit record and names its fields to a sink.
 */
#include "data/IcecreamData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(IcecreamData)

void IcecreamData::Reflect(FieldSink& f) {
  // This override replaces the base's, so the base must be called explicitly.
  IData::Reflect(f);
  f.Field("m_category", m_category);
  f.Field("m_slicePrefab", m_slicePrefab);
  f.Field("m_icecreamType", m_icecreamType);
  f.Field("m_fruitType", m_fruitType);
  f.Field("m_typeSliced", m_typeSliced);
  f.Field("m_color", m_color);
}

}  // namespace sundae
