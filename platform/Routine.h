#pragma once
// Waiting routines as C++20 coroutines.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
//   auto handle = StartCoroutine(Blink());
//
// The first step runs inside StartCoroutine. `co_await WaitSeconds(n)` resumes on the first
// frame at or after that time, never in the same frame (also for n = 0); `co_await NextFrame()`
// resumes in the next frame after the per-frame calls; `co_await EndOfFrame()` resumes after
// drawing in the same frame; `co_await handle` resumes once another routine has finished.
// A routine stops when its object is deactivated or destroyed, or by StopCoroutine.
#include <cstdint>
#include <memory>

#include "platform/Coroutine.h"

namespace sundae {

class Component;

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame, Routine };

struct RoutineState {
  coro::coroutine_handle<> handle;
  Component* owner = nullptr;
  RoutineWait wait = RoutineWait::None;
  double wakeTime = 0;
  uint64_t waitFrame = 0;  // frame in which the wait began
  std::shared_ptr<RoutineState> awaited;
  bool done = false;
  bool stopped = false;
  bool executing = false;

  // Resumes the coroutine once; destroys its frame when it finished or was stopped meanwhile.
  void Step();
  void Stop();
  ~RoutineState();
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() {
      state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  Routine(Routine&&) = default;
  Routine& operator=(Routine&&) = default;
  Routine(const Routine&) = delete;
  // A routine that was never started is discarded with its frame.
  ~Routine() {
    if (state_ && !state_->owner) state_->Stop();
  }
  std::shared_ptr<RoutineState> Release() { return std::move(state_); }

 private:
  std::shared_ptr<RoutineState> state_;
};

// What StartCoroutine returns: a handle that can stop the routine or be awaited.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const { return state_ && !state_->done && !state_->stopped; }
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

namespace detail {
// Set by the world while a routine step runs, so awaitables know the current frame and time.
struct RoutineClock {
  static double now;
  static uint64_t frame;
};
template <class P>
RoutineState& StateOf(coro::coroutine_handle<P> h) {
  return *h.promise().state;
}
}  // namespace detail

struct WaitSeconds {
  // A constructor rather than an aggregate, so `WaitSeconds(n)` builds with compilers that
  // lack parenthesised aggregate initialisation (clang before 16).
  constexpr explicit WaitSeconds(float s) noexcept : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = detail::StateOf(h);
    s.wait = RoutineWait::Seconds;
    s.wakeTime = detail::RoutineClock::now + seconds;
    s.waitFrame = detail::RoutineClock::frame;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = detail::StateOf(h);
    s.wait = RoutineWait::NextFrame;
    s.waitFrame = detail::RoutineClock::frame;
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = detail::StateOf(h);
    s.wait = RoutineWait::EndOfFrame;
    s.waitFrame = detail::RoutineClock::frame;
  }
  void await_resume() const noexcept {}
};

// Awaiting another routine's handle resumes once that routine is done or stopped.
inline auto operator co_await(const RoutineHandle& other) {
  struct Awaiter {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const noexcept { return !other || other->done || other->stopped; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
      RoutineState& s = detail::StateOf(h);
      s.wait = RoutineWait::Routine;
      s.awaited = other;
      s.waitFrame = detail::RoutineClock::frame;
    }
    void await_resume() const noexcept {}
  };
  return Awaiter{other.State()};
}

}  // namespace sundae
