/*
 * Drives two lists of scene objects to opposite states from one flag; empty references are
 * skipped, so a list may have gaps.
 */
#include "ui/OfferLook.h"

#include "platform/content/FieldSink.h"
#include "ui/ScreenSteps.h"

namespace sundae {

void OfferLook::Reflect(FieldSink& f) {
  f.Field("withOffer", withOffer);
  f.Field("withoutOffer", withoutOffer);
}

void OfferLook::Show(bool offered) const {
  for (const Ref<GameObject>& part : withOffer) screen::SetShown(part, offered);
  for (const Ref<GameObject>& part : withoutOffer) screen::SetShown(part, !offered);
}

}  // namespace sundae
