#pragma once
// Runs the balance run's worker processes, at most `jobs` at a time, and hands every line a
// worker prints on standard output to `onLine` as it comes. A stop request (Ctrl-C, see
// PolledStopSignals) stops the running workers and starts no more.
//
//   BalanceWorkers workers(tasks, jobs, stop);
//   bool complete = workers.Run(onLine, onEnd, onTick);
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "balance/Subprocess.h"

namespace sundae {

class PolledStopSignals;

struct WorkerTask {
  SpawnRequest spawn;  // standard output is piped to the pool
};

class BalanceWorkers {
 public:
  using LineHandler = std::function<void(size_t task, const std::string& line)>;
  // A worker ended (or could not start): its exit status, or -1 with `error` set.
  using EndHandler = std::function<void(size_t task, int status, const std::string& error)>;
  // After every round of reading, at least ten times a second.
  using TickHandler = std::function<void()>;

  BalanceWorkers(std::vector<WorkerTask> tasks, int jobs, PolledStopSignals& stop)
      : tasks_(std::move(tasks)), jobs_(jobs < 1 ? 1 : jobs), stop_(stop) {}

  // The cores this process may run on (a container or taskset may allow fewer than the machine
  // has): the number of workers to run by default.
  static int CoresAvailable();

  // True when every task ran to its end; false when a stop was requested first.
  bool Run(const LineHandler& onLine, const EndHandler& onEnd, const TickHandler& onTick);

 private:
  struct Running {
    size_t task;
    pid_t pid;
    int fd;
    std::string pending;  // the part of a line read so far
  };

  // Reads what the worker has printed; false once its output has closed.
  bool Drain(Running& r, const LineHandler& onLine, bool lastLineCounts);
  // Stops every running worker and takes the whole lines it printed before that.
  void StopAll(const LineHandler& onLine);

  std::vector<WorkerTask> tasks_;
  int jobs_;
  PolledStopSignals& stop_;
  std::vector<Running> running_;
};

}  // namespace sundae
