#pragma once
// Marks an object tree for the see-through view of what a cover hides. A tree marked as a
// cover (the runner's stack) hides the track behind it; a tree marked as shown (a holder, an
// obstacle, a station) is drawn as a flat silhouette wherever a cover stands in front of it,
// so a player sees the coming track through the stack. The nearest marked ancestor decides,
// so a piece taken from a holder into the stack becomes part of the cover.
#include "platform/Component.h"

namespace sundae {

class SeeThrough : public Component {
 public:
  enum class Role { None, Cover, Shown };

  bool cover = false;

  Role role() const { return cover ? Role::Cover : Role::Shown; }
  void Reflect(FieldSink& f) override;

  // The role an object's drawing takes: that of the nearest enabled marker on it or above it.
  static Role RoleOf(const GameObject& obj);
  // The role the object's own marker gives its tree, or `inherited` without one.
  static Role OwnRole(const GameObject& obj, Role inherited);
};

}  // namespace sundae
