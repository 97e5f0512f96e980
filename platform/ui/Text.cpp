/*
 * Passes the label's fields to a FieldSink, calling the base class first so that the colour and
 * raycastTarget are included.
 */
#include "platform/ui/Text.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Text)

void Text::Reflect(FieldSink& f) {
  Graphic::Reflect(f);
  f.Field("text", text_);
  f.Field("font", font_);
  f.Field("fontSize", fontSize_);
  f.Field("bold", bold_);
  f.Field("alignment", alignment_);
}

}  // namespace sundae
