#pragma once
// Runs the built `sundae` program as a player or a designer would, for the tests of the
// program from the outside.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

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

// Runs the program with `args` (shell words; quote paths), after the shell assignments `env`.
// A run that takes longer than five minutes is stopped, so a program that hangs fails the
// test (status 124) instead of holding the whole suite.
inline RunResult Sundae(const std::string& args, const std::string& env = "") {
  RunResult r;
  const std::string cmd = env + (env.empty() ? "" : " ") + "timeout 300 '" + Program() + "' " + args + " 2>&1";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace sundae::test
