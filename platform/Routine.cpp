#include "platform/Routine.h"

#include <exception>

#include "platform/Component.h"
#include "platform/World.h"

namespace sundae {

void detail::BeginWait(RoutineState& s, RoutineWait wait, float seconds) {
  const World& world = s.owner->world();
  s.wait = wait;
  if (wait == RoutineWait::Seconds) s.wakeTime = world.time() + seconds;
  s.waitFrame = world.frameCount();
}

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
