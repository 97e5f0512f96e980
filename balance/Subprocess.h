#pragma once
// Starts a program from an argument vector (never through a shell: folder names and other
// arguments reach the program exactly as given) in a process group of its own, so a Ctrl-C
// at the terminal reaches only the parent, which stops its children itself.
#include <sys/types.h>

#include <string>
#include <vector>

namespace sundae {

struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is the program: a path, or a name looked up in PATH
  std::string cwd;                // empty: the parent's
  std::string stderrPath;         // empty: /dev/null
  bool pipeStdout = false;        // else standard output goes to /dev/null
};

struct Spawned {
  pid_t pid = -1;
  int stdoutFd = -1;  // the read end, non-blocking, when piped
};

class Subprocess {
 public:
  // False with `error` set when the program could not be started.
  static bool Spawn(const SpawnRequest& request, Spawned& out, std::string& error);
  // Waits for the process and returns its exit status, or 128 + the signal that ended it.
  static int Wait(pid_t pid);
  // "exit status 3", "killed by signal 9".
  static std::string DescribeStatus(int status);
};

}  // namespace sundae
