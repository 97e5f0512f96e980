#pragma once
// What the stations need of the runner: its stack parent, whose children are the carried
// pieces, bottom first. The runner's component implements it; a station finds it with
// world.FindObjectOfType<StackCarrier>().
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class StackCarrier {
 public:
  virtual ~StackCarrier() = default;
  // The stack parent object; null when the runner has none.
  virtual GameObject* Icecreams() const = 0;

  // The top piece (the stack parent's last child), or null for an empty stack.
  GameObject* TopPiece() const {
    GameObject* parent = Icecreams();
    if (!parent || parent->transform().childCount() == 0) return nullptr;
    return parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject();
  }
  // The runner's own object (the component that implements this).
  GameObject* RunnerObject() const {
    auto* self = dynamic_cast<const Component*>(this);
    return self ? self->gameObject() : nullptr;
  }
};

}  // namespace sundae
