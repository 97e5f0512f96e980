/*
 * Maps a keyframe's time and offset to content field names.
 */
#include "platform/anim/MotionKey.h"

#include "platform/content/FieldSink.h"

namespace sundae {

void MotionKey::Reflect(FieldSink& f) {
  f.Field("time", time);
  f.Field("value", value);
}

}  // namespace sundae
