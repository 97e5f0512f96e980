/*
 * Maps a condition's two members to the field names content uses.
 */
#include "platform/anim/AnimatorCondition.h"

#include "platform/content/FieldSink.h"

namespace sundae {

void AnimatorCondition::Reflect(FieldSink& f) {
  f.Field("parameter", parameter);
  f.Field("value", value);
}

}  // namespace sundae
