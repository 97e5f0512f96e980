#include "data/SauceData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(SauceData)

// The runner enters a sauce station through the box on its root, which carries the Gate.
FieldSink::Carries SauceData::PrefabCarries() const { return {{"Gate", "BoxCollider"}, {}, "a sauce station"}; }

void SauceData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_color", m_color);
  f.Field("m_material", m_material);
}

}  // namespace sundae
