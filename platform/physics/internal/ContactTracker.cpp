#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

namespace sundae::physics_detail {

void ContactTracker::Forget(const void* side) {
  for (Pair& p : pairs_) {
    if (p.sideA == side) p.sideA = nullptr;
    if (p.sideB == side) p.sideB = nullptr;
  }
}

void ContactTracker::Update(const std::vector<TouchRecord>& records, std::vector<ContactEvent>& events,
                            Resting resting) {
  // A pair not seen in this step: kept while both its sides rest.
  auto held = [resting](const Pair& p) { return p.sideA && p.sideB && resting(p.sideA) && resting(p.sideB); };
  events.clear();
  enters_.clear();
  collisions_.clear();
  next_.clear();
  order_.clear();
  for (size_t i = 0; i < records.size(); ++i)
    order_.push_back({records[i].Key(), records[i].distance, static_cast<uint32_t>(i)});
  std::sort(order_.begin(), order_.end(), [](const SortEntry& a, const SortEntry& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.distance != b.distance) return a.distance < b.distance;  // the deepest point of a pair first
    return a.record < b.record;
  });

  size_t old = 0;
  for (size_t i = 0; i < order_.size();) {
    const TouchRecord& deepest = records[order_[i].record];
    const uint64_t key = order_[i].key;
    bool trigger = false;
    size_t end = i;
    for (; end < order_.size() && order_[end].key == key; ++end)
      trigger = trigger || records[order_[end].record].trigger;

    // Pairs that were touching before and are missing now have ended, unless they rest.
    for (; old < pairs_.size() && pairs_[old].key < key; ++old) Missing(pairs_[old], held(pairs_[old]), events);
    const Pair* before = (old < pairs_.size() && pairs_[old].key == key) ? &pairs_[old] : nullptr;
    if (before) ++old;

    if (before || deepest.distance <= kTouchDistance) {
      next_.push_back({key, trigger, deepest.sideA, deepest.sideB});
      const ContactEvent e{ContactEvent::Kind::TriggerEnter, deepest.idA, deepest.idB, deepest.point,
                           deepest.normalToA};
      if (!before) {
        if (trigger)
          enters_.push_back(e);
        else
          collisions_.push_back({ContactEvent::Kind::CollisionEnter, e.idA, e.idB, e.point, e.normalToA});
      } else if (before->trigger != trigger) {
        // The pair changed kind (a collider turned solid or trigger): it ends and starts again.
        if (before->trigger) {
          events.push_back({ContactEvent::Kind::TriggerExit, e.idA, e.idB, Vec3(0), Vec3(0)});
          collisions_.push_back({ContactEvent::Kind::CollisionEnter, e.idA, e.idB, e.point, e.normalToA});
        } else {
          enters_.push_back(e);
        }
      }
    }
    i = end;
  }
  for (; old < pairs_.size(); ++old) Missing(pairs_[old], held(pairs_[old]), events);

  // Exits came out in key order (a kind change pushes its exit in its key's turn).
  events.insert(events.end(), enters_.begin(), enters_.end());
  events.insert(events.end(), collisions_.begin(), collisions_.end());
  pairs_.swap(next_);
}

void ContactTracker::Missing(const Pair& pair, bool held, std::vector<ContactEvent>& events) {
  if (held) {
    next_.push_back(pair);
  } else if (pair.trigger) {
    events.push_back({ContactEvent::Kind::TriggerExit, static_cast<uint32_t>(pair.key >> 32),
                      static_cast<uint32_t>(pair.key), Vec3(0), Vec3(0)});
  }
}

}  // namespace sundae::physics_detail
