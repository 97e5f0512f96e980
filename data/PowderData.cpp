/*
 * Registers the powder record; its type goes to the sink after the base's part.
 */
#include "data/PowderData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(PowderData)

void PowderData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_type", m_type);
}

}  // namespace sundae
