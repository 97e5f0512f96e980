#pragma once
// Handles to scene objects and their components.
//
// A handle (`Ref<T>`) is what game code keeps in its fields and lists. It tests false once
// the object (or the component) has been destroyed, yet it still reaches the object's plain
// fields, so a list of holders can be read after some of them were replaced. Object memory is
// reclaimed at the end-of-frame sweep when no handle points at it any more, and at the latest
// when the object's scene unloads; a handle that outlives the memory reads as empty (nullptr),
// never as freed memory.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace sundae {

class GameObject;
class Component;

// Shared bookkeeping of one scene object: counts the handles that point at it and whether the
// object still exists. It outlives the object until the last handle lets go.
struct ObjectLife {
  GameObject* object = nullptr;  // null once the memory was reclaimed
  uint32_t handles = 0;
  bool destroyed = false;  // asked to be destroyed (takes effect at end of frame) or swept
  bool swept = false;      // the sweep has run: no longer part of the world
  bool queuedForFree = false;

  void Retain() { ++handles; }
  void Release();  // defined in GameObject.cpp
};

namespace detail {
bool ComponentAlive(const Component* c);
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, ObjectLife* life) : ptr_(ptr), life_(ptr ? life : nullptr) {
    if (life_) life_->Retain();
  }
  // Converting constructor (derived to base).
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Raw(), other.Life()) {}

  Ref(const Ref& o) : Ref(o.ptr_, o.life_) {}
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(o.life_) {
    o.ptr_ = nullptr;
    o.life_ = nullptr;
  }
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      Ref tmp(o);
      swap(tmp);
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      Ref tmp(std::move(o));
      swap(tmp);
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Ref tmp;
    swap(tmp);
    return *this;
  }
  ~Ref() {
    if (life_) life_->Release();
  }

  void swap(Ref& o) noexcept {
    std::swap(ptr_, o.ptr_);
    std::swap(life_, o.life_);
  }

  // True while the object exists and has not been asked to be destroyed.
  bool Alive() const;
  explicit operator bool() const { return Alive(); }

  // Reaches the object even after it was destroyed, as long as its memory is kept.
  T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  T* Raw() const { return ptr_; }
  ObjectLife* Life() const { return life_; }

  // Identity: two handles are equal when they name the same object or component.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(ptr_) == static_cast<const void*>(o.Raw());
  }
  bool operator==(std::nullptr_t) const { return !Alive(); }

 private:
  T* ptr_ = nullptr;
  ObjectLife* life_ = nullptr;
};

template <class T>
bool Ref<T>::Alive() const {
  if (!life_ || !life_->object || life_->destroyed) return false;
  if constexpr (std::is_base_of_v<Component, T>) return detail::ComponentAlive(ptr_);
  return true;
}

// Casts between component handles, keeping the same life record.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  if (!from.Get()) return {};
  To* to = dynamic_cast<To*>(from.Get());
  return to ? Ref<To>(to, from.Life()) : Ref<To>();
}

}  // namespace sundae
