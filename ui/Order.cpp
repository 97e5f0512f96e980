/*
 * Registers the component and hands its one text field to the sink.
 */
#include "ui/Order.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Order)

void Order::Reflect(FieldSink& f) { f.Field("m_dataName", m_dataName); }

}  // namespace sundae
