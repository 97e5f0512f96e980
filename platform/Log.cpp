/*
 * Sends each log line to the calling thread's current sink, which stores it and, unless echo is
 * off, prints it to standard error. A thread-local pointer picks the sink; while it is null, a
 * default sink takes over, created when the thread first needs it.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>

namespace sundae {

namespace {
std::atomic<bool> g_echo{true};  // the program's one standard error
thread_local LogSink* t_current = nullptr;
constexpr size_t kMaxKept = 10000;  // a long headless run must not grow without bound

LogSink& ThreadDefault() {
  thread_local LogSink sink;
  return sink;
}
}  // namespace

void LogSink::Write(Log::Level level, const std::string& text) {
  // Dropping the older half at once, 5000 of 10000 lines, makes the costly shift of the vector
  // rare.
  if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
  lines_.push_back(text);
  if (g_echo.load(std::memory_order_relaxed)) {
    const char* tag = level == Log::Level::Error ? "error: " : level == Log::Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", tag, text.c_str());
  }
}

bool LogSink::Contains(const std::string& fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

LogSink& Log::Current() { return t_current ? *t_current : ThreadDefault(); }
void Log::Write(Level level, const std::string& text) { Current().Write(level, text); }
const std::vector<std::string>& Log::Lines() { return Current().Lines(); }
bool Log::Contains(const std::string& fragment) { return Current().Contains(fragment); }
void Log::Clear() { Current().Clear(); }
void Log::SetEcho(bool on) { g_echo.store(on, std::memory_order_relaxed); }

// Scopes must end in reverse order on their own thread, since each restores the pointer it found.
LogScope::LogScope(LogSink& sink) : previous_(t_current) { t_current = &sink; }
LogScope::~LogScope() { t_current = previous_; }

}  // namespace sundae
