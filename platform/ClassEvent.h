#pragma once
// An event of a class rather than of one object ("every holder raises OnSpawn as it starts"),
// with one handler list per world:
//
//   struct Holder : Component { static inline const ClassEvent<Holder&> OnSpawn; };
//   Holder::OnSpawn.In(world()).Add(this, &GameController::OnHolderSpawn);  // listen
//   Holder::OnSpawn.In(world()).Raise(*this);                               // raise
//
// The declaration is only the event's name: the handlers live in the world (World::Local),
// so a world hears only its own objects' raises and a new world starts with no handler.
// Handlers behave as with Event. An alias is a reference to the same declaration.
#include "platform/Event.h"
#include "platform/World.h"

namespace sundae {

template <class... Args>
class ClassEvent {
 public:
  constexpr ClassEvent() noexcept {}
  ClassEvent(const ClassEvent&) = delete;  // a copy would be another event
  ClassEvent& operator=(const ClassEvent&) = delete;

  // This event's handler list in `world`.
  Event<Args...>& In(World& world) const { return world.Local<Event<Args...>>(this); }
};

}  // namespace sundae
