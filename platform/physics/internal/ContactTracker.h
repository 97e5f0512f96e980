#pragma once
// Turns the touching collider pairs of each physics step into contact events, by comparing
// them with the previous step's pairs. Bookkeeping on collider ids; internal to
// platform/physics.
//
// Pairs whose sides both rest are not handed in again: the simulation does not look at them,
// so they touch as they did. A pair missing from a step's records is kept when its two sides
// (the simulation objects it was last seen with, opaque here) rest, and ends otherwise. So the
// records of a step, and their sorting, are only those of pairs with a moving side.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sundae::physics_detail {

// One contact point between colliders idA < idB found in this step.
struct TouchRecord {
  uint32_t idA = 0, idB = 0;
  const void* sideA = nullptr;  // the simulation objects of A and B
  const void* sideB = nullptr;
  bool trigger = false;  // either collider is a trigger
  float distance = 0;    // negative when the shapes overlap
  Vec3 point{0, 0, 0};
  Vec3 normalToA{0, 0, 0};

  uint64_t Key() const { return (static_cast<uint64_t>(idA) << 32) | idB; }
};

struct ContactEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind;
  uint32_t idA, idB;
  Vec3 point;
  Vec3 normalToA;
};

class ContactTracker {
 public:
  // A new pair must come this close (or overlap); a known pair lasts while the simulation
  // keeps any contact point for it, so resting contacts do not flicker.
  static constexpr float kTouchDistance = 1e-3f;

  // Whether a simulation object rests (nothing about its pairs changes while it does).
  using Resting = bool (*)(const void* side);

  // `records` may come in any order, with repeats. Events come out in delivery
  // order: trigger exits, trigger enters, collision enters, each by (idA, idB).
  void Update(const std::vector<TouchRecord>& records, std::vector<ContactEvent>& events, Resting resting);
  size_t pairCount() const { return pairs_.size(); }
  void Clear() { pairs_.clear(); }
  // A simulation object is about to go: no pair is kept for resting on it any more.
  void Forget(const void* side);

 private:
  struct Pair {
    uint64_t key;
    bool trigger;
    const void* sideA;
    const void* sideB;
  };
  // What the sort orders the step's records by: small, so sorting moves little memory.
  struct SortEntry {
    uint64_t key;
    float distance;
    uint32_t record;
  };
  // A pair of the last step that this step's records do not have: kept, or ended.
  void Missing(const Pair& pair, bool held, std::vector<ContactEvent>& events);

  std::vector<SortEntry> order_;
  std::vector<Pair> pairs_;  // touching after the last step, by key
  std::vector<Pair> next_;
  std::vector<ContactEvent> enters_, collisions_;
};

}  // namespace sundae::physics_detail
