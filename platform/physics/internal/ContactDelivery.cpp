// Handing the contacts of a sub-step to the components of both sides.
#include "platform/physics/Collision.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace sundae {

using physics_detail::ContactEvent;
using physics_detail::Entry;
using physics_detail::FromBt;
using physics_detail::Part;

namespace {

bool Usable(const Part& p) { return p.entry->built && !p.entry->Absent() && !p.collider->destroyed(); }

Vec3 VelocityOf(const Entry& e) {
  if (e.dynamic) return e.preStepVelocity;
  if (e.kinematic && e.body) return FromBt(e.body->getLinearVelocity());
  return Vec3(0);
}

}  // namespace

Part* PhysicsWorld::Impl::Present(uint32_t id) const {
  Part* p = byId.Find(id);
  return p && Usable(*p) ? p : nullptr;
}

void PhysicsWorld::Impl::DeliverContacts() {
  // Every component of one side's object hears the contact, as long as both sides are there.
  auto send = [this](uint32_t selfId, uint32_t otherId, const auto& call) {
    Part* self = Present(selfId);
    Part* other = self ? Present(otherId) : nullptr;
    if (!other) return;
    std::vector<Component*>& list = deliveryList;
    list.clear();
    for (auto& c : self->entry->object->components()) list.push_back(c.get());
    uint64_t removals = byId.removals();
    for (Component* c : list) {
      // A component told before may have switched off or removed either side. The parts found
      // are looked up again only when a collider left the index (they may be gone then).
      if (byId.removals() != removals) {
        removals = byId.removals();
        self = Present(selfId);
        other = self ? Present(otherId) : nullptr;
      }
      if (!self || !other || !Usable(*self) || !Usable(*other)) return;
      if (!c->destroyed()) call(*c, *other);
    }
  };
  for (const ContactEvent& ev : events) {
    switch (ev.kind) {
      case ContactEvent::Kind::TriggerEnter:
      case ContactEvent::Kind::TriggerExit: {
        const bool enter = ev.kind == ContactEvent::Kind::TriggerEnter;
        auto call = [enter](Component& c, Part& other) {
          if (enter)
            ComponentEvents::TriggerEnter(c, *other.collider);
          else
            ComponentEvents::TriggerExit(c, *other.collider);
        };
        send(ev.idA, ev.idB, call);
        send(ev.idB, ev.idA, call);
        break;
      }
      case ContactEvent::Kind::CollisionEnter: {
        for (int side = 0; side < 2; ++side) {
          const uint32_t selfId = side == 0 ? ev.idA : ev.idB;
          const uint32_t otherId = side == 0 ? ev.idB : ev.idA;
          Part* self = Present(selfId);
          Part* other = Present(otherId);
          if (!self || !other) continue;
          // Made once per side; each component gets its own copy to keep or change.
          Collision made;
          made.collider = other->collider->Self<Collider>();
          made.gameObject = other->entry->object->Self();
          made.rigidbody = other->collider->attachedRigidbody();
          made.point = ev.point;
          made.normal = side == 0 ? ev.normalToA : -ev.normalToA;
          made.relativeVelocity = VelocityOf(*self->entry) - VelocityOf(*other->entry);
          send(selfId, otherId, [&made](Component& c, Part&) {
            Collision col = made;
            ComponentEvents::CollisionEnter(c, col);
          });
        }
        break;
      }
    }
  }
}

}  // namespace sundae
