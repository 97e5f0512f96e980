#include "platform/StopSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace sundae {

namespace {

// The number of the signal that asked the program to stop; 0 while none has.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

extern "C" void OnStopSignal(int signal) { g_stopSignal.store(signal, std::memory_order_relaxed); }

void Handle(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  if (current.sa_handler == OnStopSignal) return;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes go on; the next delivery has the signal's usual effect.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void StopSignals::Install() {
  if (Requested()) return;  // the handler has served: the next signal ends the program
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Handle(signal);
}

bool StopSignals::Requested() { return g_stopSignal.load(std::memory_order_relaxed) != 0; }

const char* StopSignals::Name() {
  switch (g_stopSignal.load(std::memory_order_relaxed)) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    case 0:
      return "";
    default:
      return "a signal";
  }
}

}  // namespace sundae
