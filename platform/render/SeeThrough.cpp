/*
 * Resolves the role an object is drawn with by climbing from it through its parents until a marker
 * in force answers; the marker's `cover` flag alone picks between the two roles.
 */
#include "platform/render/SeeThrough.h"

#include "platform/GameObject.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(SeeThrough)

void SeeThrough::Reflect(FieldSink& f) { f.Field("cover", cover); }

SeeThrough::Role SeeThrough::OwnRole(const GameObject& obj, Role inherited) {
  const SeeThrough* marker = obj.PeekComponent<SeeThrough>();
  // A disabled or destroyed marker counts as none, so the search goes on above it.
  return marker && marker->enabled() && !marker->destroyed() ? marker->role() : inherited;
}

SeeThrough::Role SeeThrough::RoleOf(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    const Role role = OwnRole(*t->gameObject(), Role::None);
    if (role != Role::None) return role;
  }
  return Role::None;
}

}  // namespace sundae
