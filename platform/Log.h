#pragma once
// The log. Lines go to standard error (unless muted) and are kept in memory, in a sink, so
// tests can read what was written.
//
// A line goes to the calling thread's current sink. Every world has a sink of its own
// (World::log()) and makes it current while it runs its game (a frame, a scene load, the
// lifecycle calls, its end), so two worlds, on one thread or on two, keep their lines apart.
// Other lines (file readers, the command line, a test between frames) go to the thread's own
// default sink. Code that drives a world by hand makes the world's sink current for a while
// with LogScope; the test fixtures do so for a whole test. A sink serves one thread at a time.
#include <string>
#include <vector>

namespace sundae {

class LogSink;

class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(const std::string& text) { Write(Level::Info, text); }
  static void Warning(const std::string& text) { Write(Level::Warning, text); }
  static void Error(const std::string& text) { Write(Level::Error, text); }
  static void Write(Level level, const std::string& text);

  // The current sink of the calling thread: the one a LogScope (or a running world) made
  // current, else the thread's default sink.
  static LogSink& Current();
  // The current sink's lines, search and clearing (see LogSink).
  static const std::vector<std::string>& Lines();
  static bool Contains(const std::string& fragment);
  static void Clear();
  // Echo to standard error on or off, for every sink of the program (tests mute it).
  static void SetEcho(bool on);
};

class LogSink {
 public:
  void Write(Log::Level level, const std::string& text);
  // The lines written since the last Clear (text only, without the level). The oldest give
  // way in a long run.
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Makes `sink` the calling thread's current sink until the scope ends, then the one before.
// Scopes nest; the sink must outlive the scope.
class LogScope {
 public:
  explicit LogScope(LogSink& sink);
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  LogSink* previous_;
};

}  // namespace sundae
