#pragma once
// The joined colliders by id. Ids are handed out in rising order, so the index is a list kept
// in id order by appending; a collider that leaves leaves a hole, and the holes are closed
// once they are half of the list. Lookups are a binary search, and joining and leaving make
// no allocation once the list has grown to the scene's size (colliders that are switched off
// and on again every frame, as pooled powder grains are, are the common case).
// Internal to platform/physics.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sundae::physics_detail {

template <class T>
class PartIndex {
 public:
  // `id` is larger than every id added before.
  void Add(uint32_t id, T* item) {
    items_.emplace_back(id, item);
    ++count_;
  }
  void Remove(uint32_t id) {
    auto it = Locate(id);
    if (it == items_.end() || it->first != id || !it->second) return;
    it->second = nullptr;
    --count_;
    ++removals_;
    if (items_.size() - count_ > count_) {
      items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& e) { return !e.second; }), items_.end());
    }
  }
  T* Find(uint32_t id) const {
    auto it = Locate(id);
    return it != items_.end() && it->first == id ? it->second : nullptr;
  }
  size_t size() const { return count_; }
  // How many items have left so far: while it stays, every item found is still in the index.
  uint64_t removals() const { return removals_; }

 private:
  using Item = std::pair<uint32_t, T*>;
  typename std::vector<Item>::const_iterator Locate(uint32_t id) const {
    return std::lower_bound(items_.begin(), items_.end(), id, [](const Item& e, uint32_t v) { return e.first < v; });
  }
  typename std::vector<Item>::iterator Locate(uint32_t id) {
    return std::lower_bound(items_.begin(), items_.end(), id, [](const Item& e, uint32_t v) { return e.first < v; });
  }

  std::vector<Item> items_;
  size_t count_ = 0;
  uint64_t removals_ = 0;
};

}  // namespace sundae::physics_detail
