#pragma once
// Typed multicast callback.
//
// Handlers run in the order they were added. Adding the same handler twice makes it run twice;
// removing takes away one (the last added) occurrence. Raising with no handler does nothing. A
// raise works on the handler list as it was when the raise began: handlers added or removed
// by a handler take effect from the next raise on.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace sundae {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Member-function handler; its identity is (object, method), as with the same handler
  // added from another place.
  template <class C, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
  void Add(C* target, M method) {
    Entry e;
    e.target = target;
    StoreKey(e, method);
    e.fn = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    Push(std::move(e));
  }
  template <class C, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
  void Remove(C* target, M method) {
    Entry probe;
    probe.target = target;
    StoreKey(probe, method);
    Erase(probe);
  }

  // Free handler with an explicit identity token (any address the caller owns).
  void Add(const void* token, Fn fn) {
    Entry e;
    e.target = token;
    e.fn = std::move(fn);
    Push(std::move(e));
  }
  void Remove(const void* token) {
    Entry probe;
    probe.target = token;
    Erase(probe);
  }

  void Raise(Args... args) const {
    if (!list_ || list_->empty()) return;
    auto snapshot = list_;  // keeps this raise's list alive while handlers change it
    for (const Entry& e : *snapshot) e.fn(args...);
  }

  bool HasHandlers() const { return list_ && !list_->empty(); }
  size_t Count() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  struct Entry {
    const void* target = nullptr;
    unsigned char key[2 * sizeof(void*)] = {};
    Fn fn;
    bool SameAs(const Entry& o) const { return target == o.target && std::memcmp(key, o.key, sizeof key) == 0; }
  };
  template <class M>
  static void StoreKey(Entry& e, M method) {
    static_assert(sizeof(M) <= sizeof(e.key), "member pointer too large");
    std::memcpy(e.key, &method, sizeof(M));
  }
  void Push(Entry e) {
    auto next = list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
    next->push_back(std::move(e));
    list_ = std::move(next);
  }
  void Erase(const Entry& probe) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].SameAs(probe)) {
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace sundae
