#include "data/ItemData.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(ItemData)

// The runner enters an item station through the box on its root; the machine may sit below.
FieldSink::Carries ItemData::PrefabCarries() const { return {{"BoxCollider"}, {"ProgMechine"}, "an item station"}; }

void ItemData::Reflect(FieldSink& f) {
  IData::Reflect(f);
  f.Field("m_type", m_type);
}

}  // namespace sundae
