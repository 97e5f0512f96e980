/*
 * Loads the pit's record from its content field and runs no per-frame code.
 */
#include "level/Pit.h"

#include "data/IcecreamData.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Pit)

void Pit::Reflect(FieldSink& f) { f.Field("m_icecreamData", m_icecreamData); }

}  // namespace sundae
