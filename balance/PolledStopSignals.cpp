/*
 * Turns SIGINT, SIGTERM and SIGHUP into a flag that the program asks for, by blocking them and
 * reading the waiting ones.
 */
#include "balance/PolledStopSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace sundae {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
  return set;
}

}  // namespace

PolledStopSignals::PolledStopSignals() {
  const sigset_t set = StopSet();
  // Comes before signalfd, since an unblocked signal would still take its usual action instead of
  // waiting to be read.
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

bool PolledStopSignals::Requested() {
  if (fd_ >= 0) {
    signalfd_siginfo info;
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) requested_ = true;
  } else {
    // Without a descriptor, a zero timeout collects waiting signals without pausing.
    const sigset_t set = StopSet();
    const timespec now{0, 0};
    while (::sigtimedwait(&set, nullptr, &now) > 0) requested_ = true;
  }
  return requested_;
}

PolledStopSignals::~PolledStopSignals() {
  Requested();  // a request left waiting would end the program the moment it is unblocked
  if (fd_ >= 0) ::close(fd_);
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace sundae
