#include "platform/Routine.h"

#include <exception>

namespace sundae {

double detail::RoutineClock::now = 0;
uint64_t detail::RoutineClock::frame = 0;

void Routine::promise_type::unhandled_exception() { std::terminate(); }

void RoutineState::Step() {
  if (done || stopped || !handle) return;
  wait = RoutineWait::None;
  awaited.reset();
  executing = true;
  handle.resume();
  executing = false;
  if (done || stopped) {
    auto h = handle;
    handle = nullptr;
    h.destroy();  // the world's list still holds this state, so `this` survives
  }
}

void RoutineState::Stop() {
  if (stopped) return;
  stopped = true;
  awaited.reset();
  if (!executing && handle) {
    auto h = handle;
    handle = nullptr;
    h.destroy();
  }
}

// The coroutine frame owns its state, so by the time a state dies its frame is gone.
RoutineState::~RoutineState() = default;

}  // namespace sundae
