#pragma once
// While it lives, Ctrl-C (and the other polite stop requests, SIGTERM and SIGHUP) does not
// end the program: the signals are blocked in this thread and wait on a descriptor that the
// run polls, so a long run can stop its workers, remove its folders and still write what it
// gathered. On destruction any stop request still waiting is taken and the signals are
// unblocked again. (The game's play loops use platform/StopSignals, a flag they read between
// frames; a run that waits on its workers' pipes wants the request as a descriptor to poll.)
#include <csignal>

namespace sundae {

class PolledStopSignals {
 public:
  PolledStopSignals();
  ~PolledStopSignals();
  PolledStopSignals(const PolledStopSignals&) = delete;
  PolledStopSignals& operator=(const PolledStopSignals&) = delete;

  // Readable once a stop was requested; -1 if the descriptor could not be made.
  int fd() const { return fd_; }
  // True once a stop was requested (reads the waiting requests without blocking).
  bool Requested();
  // A stop the program asks for itself, when going on would be of no use.
  void Request() { requested_ = true; }

 private:
  int fd_ = -1;
  bool requested_ = false;
  sigset_t previous_;
};

}  // namespace sundae
