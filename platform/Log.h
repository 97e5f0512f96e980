#pragma once
// The one log of the program. Lines go to standard error (unless muted) and are kept in
// memory so tests can read what was written.
#include <string>
#include <vector>

namespace sundae {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(const std::string& text) { Write(Level::Info, text); }
  static void Warning(const std::string& text) { Write(Level::Warning, text); }
  static void Error(const std::string& text) { Write(Level::Error, text); }
  static void Write(Level level, const std::string& text);

  // The lines written since the last Clear (text only, without the level).
  static const std::vector<std::string>& Lines();
  static bool Contains(const std::string& fragment);
  static void Clear();
  // Echo to standard error on or off (tests mute it).
  static void SetEcho(bool on);
};

}  // namespace sundae
