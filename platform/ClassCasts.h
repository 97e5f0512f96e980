#pragma once
// Which component classes convert to which types, remembered per world. Whether an object of
// one exact class converts to a type depends on the two classes alone, so a lookup by type
// (GetComponent, FindObjectsOfType) asks the runtime once per pair and then reads a small
// table: the runtime's answer walks the class's bases on every call, and lookups by type run
// many times a frame.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"

namespace sundae {

class ClassCasts {
 public:
  // `convert` is asked on a miss; its answer for `c` stands for every object of c's class.
  bool Converts(const std::type_info& cls, const std::type_info& target, Component* c, bool (*convert)(Component*)) {
    if (!slots_.empty()) {
      for (size_t i = Hash(&cls, &target) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.cls == &cls && s.target == &target) return s.converts;
        if (!s.cls) break;
      }
    }
    const bool converts = convert(c);
    Insert(&cls, &target, converts);
    return converts;
  }

  // `c` as a T, or null; asks the table when T derives from Component (the usual case) and
  // the runtime otherwise (a type beside Component, such as an interface a component also has).
  template <class T>
  T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return Converts(typeid(*c), typeid(T), c, &Dynamic<T>) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  template <class T>
  static bool Dynamic(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
  }

 private:
  struct Slot {
    const std::type_info* cls = nullptr;
    const std::type_info* target = nullptr;
    bool converts = false;
  };

  static size_t Hash(const void* a, const void* b) {
    const uint64_t x = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(b);
    return static_cast<size_t>((x * 0xBF58476D1CE4E5B9ull) >> 20);
  }

  void Insert(const std::type_info* cls, const std::type_info* target, bool converts) {
    if ((count_ + 1) * 2 > slots_.size()) {
      std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
      old.swap(slots_);
      count_ = 0;
      for (const Slot& s : old)
        if (s.cls) Place(s);
    }
    Place({cls, target, converts});
  }

  void Place(const Slot& slot) {
    size_t i = Hash(slot.cls, slot.target) & (slots_.size() - 1);
    while (slots_[i].cls) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
    ++count_;
  }

  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  size_t count_ = 0;
};

}  // namespace sundae
