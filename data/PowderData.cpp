#include "data/PowderData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(PowderData)

// The runner enters a powder station through the box on its root; the generator may sit below.
FieldSink::Carries PowderData::PrefabCarries() const {
  return {{"BoxCollider"}, {"PowderGenerator"}, "a powder station"};
}

void PowderData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_type", m_type);
}

}  // namespace sundae
