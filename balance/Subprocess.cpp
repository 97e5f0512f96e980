/*
 * Starts a child through posix_spawn, with its streams, folder, signal state and process group
 * described beforehand as file actions and attributes. Spawn fills the caller's Spawned only on
 * success; from then on the caller owns the pipe's read end and has the pid to reap, which Wait
 * does. Wait folds a normal exit and a death by signal into one int, which DescribeStatus turns
 * back into words.
 */
#include "balance/Subprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

extern char** environ;

namespace sundae {

namespace {

// Frees what posix_spawn needs, however Spawn leaves.
struct SpawnParts {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnParts() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnParts() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

bool Subprocess::Spawn(const SpawnRequest& request, Spawned& out, std::string& error) {
  if (request.argv.empty()) {
    error = "no program to start";
    return false;
  }
  SpawnParts parts;
  int pipeFds[2] = {-1, -1};
  if (request.pipeStdout) {
    // Close-on-exec keeps both ends out of other programs started meanwhile; the copy that dup2
    // puts on the child's standard output does not carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_adddup2(&parts.actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&parts.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&parts.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string errPath = request.stderrPath.empty() ? "/dev/null" : request.stderrPath;
  posix_spawn_file_actions_addopen(&parts.actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so a relative stderrPath is opened from the parent's
  // folder, before the change to cwd.
  if (!request.cwd.empty()) posix_spawn_file_actions_addchdir_np(&parts.actions, request.cwd.c_str());

  // The child starts with no blocked signals and their default actions, whatever the parent
  // blocks while it waits for a Ctrl-C, and in a group of its own.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&parts.attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&parts.attr, &defaults);
  // Group 0 means a new group whose id is the child's own pid.
  posix_spawnattr_setpgroup(&parts.attr, 0);
  posix_spawnattr_setflags(&parts.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool byName = request.argv[0].find('/') == std::string::npos;
  const int rc = byName ? posix_spawnp(&pid, argv[0], &parts.actions, &parts.attr, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &parts.actions, &parts.attr, argv.data(), environ);
  // The parent must drop its write end, or the reader would never see end of file after the child
  // exits.
  if (request.pipeStdout) ::close(pipeFds[1]);
  // posix_spawn returns the error number itself, so the message uses rc and not errno.
  if (rc != 0) {
    if (request.pipeStdout) ::close(pipeFds[0]);
    error = "cannot start " + request.argv[0] + ": " + std::strerror(rc);
    return false;
  }
  out.pid = pid;
  out.stdoutFd = -1;
  if (request.pipeStdout) {
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    out.stdoutFd = pipeFds[0];
  }
  return true;
}

int Subprocess::Wait(pid_t pid) {
  int raw = 0;
  // A signal handler can interrupt the wait, which is then simply repeated; other failures, such
  // as a pid already reaped, give -1.
  while (::waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

std::string Subprocess::DescribeStatus(int status) {
  // Undoes the sum made in Wait: 137 becomes signal 9.
  if (status > 128) return "killed by signal " + std::to_string(status - 128);
  return "exit status " + std::to_string(status);
}

}  // namespace sundae
