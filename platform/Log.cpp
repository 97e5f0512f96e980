#include "platform/Log.h"

#include <cstdio>

namespace sundae {

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}
bool g_echo = true;
constexpr size_t kMaxKept = 10000;  // a long headless run must not grow without bound
}  // namespace

void Log::Write(Level level, const std::string& text) {
  auto& lines = Store();
  if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
  lines.push_back(text);
  if (g_echo) {
    const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", tag, text.c_str());
  }
}

const std::vector<std::string>& Log::Lines() { return Store(); }

bool Log::Contains(const std::string& fragment) {
  for (const auto& l : Store())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool on) { g_echo = on; }

}  // namespace sundae
