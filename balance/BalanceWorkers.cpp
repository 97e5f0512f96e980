/*
 * Runs the tasks as child processes from a single poll loop, which starts workers while slots are
 * free, splits their output into lines and reaps each one when its pipe closes. All handlers are
 * called on the thread that called Run. A stop request or a failing poll ends the loop through
 * StopAll, which doesn't call onEnd for the workers it stops.
 */
#include "balance/BalanceWorkers.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "balance/PolledStopSignals.h"

namespace sundae {

int BalanceWorkers::CoresAvailable() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

bool BalanceWorkers::Drain(Running& r, const LineHandler& onLine, bool lastLineCounts) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(r.fd, buf, sizeof buf);
    if (n > 0) {
      r.pending.append(buf, static_cast<size_t>(n));
      size_t start = 0;
      // Whole lines go out at once and the rest waits: "a\nbc" delivers "a" and keeps "bc" for the
      // next read.
      for (size_t nl; (nl = r.pending.find('\n', start)) != std::string::npos; start = nl + 1)
        onLine(r.task, r.pending.substr(start, nl - start));
      r.pending.erase(0, start);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of output: a last line without its line break counts, unless the worker was stopped
    // in the middle of writing it.
    if (!r.pending.empty() && lastLineCounts) onLine(r.task, r.pending);
    r.pending.clear();
    return false;
  }
}

void BalanceWorkers::StopAll(const LineHandler& onLine) {
  // All are signalled before any is waited for, so they shut down side by side.
  for (Running& r : running_) ::kill(r.pid, SIGTERM);
  for (Running& r : running_) {
    Subprocess::Wait(r.pid);
    // The lines it printed before it stopped are still in the pipe, and count.
    Drain(r, onLine, false);
    ::close(r.fd);
  }
  running_.clear();
}

bool BalanceWorkers::Run(const LineHandler& onLine, const EndHandler& onEnd, const TickHandler& onTick) {
  size_t next = 0;
  for (;;) {
    if (stop_.Requested()) {
      StopAll(onLine);
      return false;
    }
    while (next < tasks_.size() && static_cast<int>(running_.size()) < jobs_) {
      const size_t task = next++;
      SpawnRequest request = tasks_[task].spawn;
      request.pipeStdout = true;
      Spawned spawned;
      std::string error;
      // A failed start uses up its task but no slot.
      if (!Subprocess::Spawn(request, spawned, error)) {
        onEnd(task, -1, error);
        continue;
      }
      running_.push_back(Running{task, spawned.pid, spawned.stdoutFd, {}});
    }
    if (running_.empty()) return true;

    std::vector<pollfd> fds;
    for (const Running& r : running_) fds.push_back(pollfd{r.fd, POLLIN, 0});
    // Added last, so that fds[i] still belongs to running_[i].
    if (stop_.fd() >= 0) fds.push_back(pollfd{stop_.fd(), POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), 100);
    if (ready < 0 && errno != EINTR) {
      StopAll(onLine);
      return false;
    }
    // Backwards, because erasing an entry shifts only those after it, which are already handled.
    for (size_t i = running_.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Running& r = running_[i];
      if (Drain(r, onLine, true)) continue;
      // Its output has closed: the worker is ending.
      ::close(r.fd);
      const int status = Subprocess::Wait(r.pid);
      // Copied first, since the erase invalidates `r`.
      const size_t task = r.task;
      running_.erase(running_.begin() + static_cast<long>(i));
      onEnd(task, status, "");
    }
    onTick();
  }
}

}  // namespace sundae
