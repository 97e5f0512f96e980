#pragma once
// Lists that a pass borrows for a snapshot or a walk and gives back when it ends, so that the
// passes of every frame reuse the same memory instead of allocating their own. Passes may nest
// (a hook run by one pass starts another): each borrow gets a list of its own, and the pool
// only grows to the deepest nesting seen.
//
//   auto list = scratch.Borrow();
//   list->assign(updaters.begin(), updaters.end());
//   for (Component* c : *list) ...
#include <utility>
#include <vector>

namespace sundae {

template <class T>
class ScratchLists {
 public:
  class Lease {
   public:
    explicit Lease(ScratchLists& pool) : pool_(pool) {
      if (!pool_.free_.empty()) {
        list_ = std::move(pool_.free_.back());
        pool_.free_.pop_back();
      }
    }
    ~Lease() {
      list_.clear();  // keeps the capacity
      pool_.free_.push_back(std::move(list_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    ScratchLists& pool_;
    std::vector<T> list_;
  };

  // An empty list, with the capacity of an earlier one where the pool has one.
  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<std::vector<T>> free_;
};

}  // namespace sundae
