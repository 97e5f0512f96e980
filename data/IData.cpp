/*
 * Lists the fields shared by the record classes, whose own Reflect calls this one first, and
 * narrows assets to records.
 */
#include "data/IData.h"

#include "platform/content/FieldSink.h"

namespace sundae {

const IData* AsRecord(const Asset* asset) { return dynamic_cast<const IData*>(asset); }

void IData::Reflect(FieldSink& f) {
  f.Field("m_name", m_name);
  f.Field("m_prefab", m_prefab, PrefabCarries());
  f.Field("m_icon", m_icon);
  f.Field("m_isLegendary", m_isLegendary);
  f.Field("m_isBadItem", m_isBadItem);
}

}  // namespace sundae
