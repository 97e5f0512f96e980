#pragma once
// While it lives, Ctrl-C (and the other polite stop requests, SIGTERM and SIGHUP) does not
// end the program: the signals are blocked in this thread and wait on a descriptor that the
// run polls, so a long run can stop its workers, remove its folders and still write what it
// gathered. On destruction any stop request still waiting is taken and the signals are
// unblocked again.
#include <csignal>

namespace sundae {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a stop was requested; -1 if the descriptor could not be made.
  int fd() const { return fd_; }
  // True once a stop was requested (reads the waiting requests without blocking).
  bool Requested();

 private:
  int fd_ = -1;
  bool requested_ = false;
  sigset_t previous_;
};

}  // namespace sundae
