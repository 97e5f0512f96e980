/*
 * Maps a transition's end states, conditions, exit time and self-entry flag to the field names
 * used in content.
 */
#include "platform/anim/AnimatorTransition.h"

#include "platform/content/FieldSink.h"

namespace sundae {

void AnimatorTransition::Reflect(FieldSink& f) {
  f.Field("from", from);
  f.Field("to", to);
  f.Field("conditions", conditions);
  f.Field("hasExitTime", hasExitTime);
  f.Field("exitTime", exitTime);
  f.Field("canTransitionToSelf", canTransitionToSelf);
}

}  // namespace sundae
