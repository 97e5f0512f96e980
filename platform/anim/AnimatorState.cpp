/*
 * Maps a state's clip settings and its list of motions to content field names.
 */
#include "platform/anim/AnimatorState.h"

#include "platform/content/FieldSink.h"

namespace sundae {

void AnimatorState::Reflect(FieldSink& f) {
  f.Field("name", name);
  f.Field("length", length);
  f.Field("loop", loop);
  f.Field("speed", speed);
  f.Field("motions", motions);
}

}  // namespace sundae
