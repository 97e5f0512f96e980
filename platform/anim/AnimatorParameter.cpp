/*
 * Maps a parameter's name, kind and starting value to their content field names.
 */
#include "platform/anim/AnimatorParameter.h"

#include "platform/content/FieldSink.h"

namespace sundae {

void AnimatorParameter::Reflect(FieldSink& f) {
  f.Field("name", name);
  f.Field("trigger", trigger);
  f.Field("defaultValue", defaultValue);
}

}  // namespace sundae
