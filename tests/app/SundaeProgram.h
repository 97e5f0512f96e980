#pragma once
// Runs the built `sundae` program as a player or a designer would, for the tests of the
// program from the outside.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sundae::test {

struct RunResult {
  int status = -1;     // the exit status; -1 when the program did not exit (a signal ended it)
  std::string output;  // standard output and error together
};

// The program is built beside the tests: <build>/app/sundae next to <build>/tests/app_tests.
inline std::string Program() {
  namespace fs = std::filesystem;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sundae").string();
}

// Runs the shell command `cmd` with its standard error joined to its output.
inline RunResult RunShell(const std::string& cmd) {
  RunResult r;
  FILE* pipe = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Runs the program with `args` (shell words; quote paths), after the shell assignments `env`.
// A run that takes longer than `seconds` is stopped, so a program that hangs fails the test
// (status 124) instead of holding the whole suite.
inline RunResult Sundae(const std::string& args, const std::string& env = "", int seconds = 300) {
  return RunShell(env + (env.empty() ? "" : " ") + "timeout " + std::to_string(seconds) + " '" + Program() + "' " +
                  args);
}

// The program running beside the test, for what happens while it runs: signals, a second
// program on the same folder. Standard output comes through a pipe, line by line; standard
// error goes to `errFile`. A program still running when the object goes is killed.
class RunningSundae {
 public:
  RunningSundae(const std::vector<std::string>& args, const std::string& errFile) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A test run in the background of a shell has SIGINT ignored (and under nohup SIGHUP);
    // the program must not.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    const std::string program = Program();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), &files, &attr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    out_ = out[0];
  }
  ~RunningSundae() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait(10);
    }
    if (out_ >= 0) ::close(out_);
  }
  RunningSundae(const RunningSundae&) = delete;
  RunningSundae& operator=(const RunningSundae&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line of standard output, waiting at most `seconds`; false at the end or on time-out.
  bool ReadLine(std::string& line, int seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[4096];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }

  void Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Waits at most `seconds` for the program to end: its exit status, -1 when a signal ended it
  // (`endedBy` says which), or 124 when it is still running.
  int Wait(int seconds, int* endedBy = nullptr) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0) {
      int raw = 0;
      const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        if (endedBy) *endedBy = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      }
      if (done < 0 || std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 124;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

}  // namespace sundae::test
