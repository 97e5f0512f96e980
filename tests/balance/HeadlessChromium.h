#pragma once
// Headless Chromium driven over its debugging pipe (file descriptors 3 and 4, one JSON
// message per NUL-terminated record), for tests that look at a page: it opens a page, runs
// script in it and takes screenshots of parts of it.
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>

namespace sundae {

class HeadlessChromium {
 public:
  // Starts the browser with a profile in `profileDir`. ok() tells whether it runs; error() why not.
  explicit HeadlessChromium(const std::string& profileDir);
  ~HeadlessChromium();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Opens `url` in a page `width` pixels wide and waits for its load event.
  bool Open(const std::string& url, int width, int height);
  // The value of a script expression (promises are awaited), or null on an error.
  nlohmann::json Evaluate(const std::string& expression);
  // PNG bytes of a part of the page, in page coordinates; empty on an error.
  std::string Screenshot(double x, double y, double width, double height);

 private:
  nlohmann::json Call(const std::string& method, const nlohmann::json& params, bool inPage = true);
  bool Send(const nlohmann::json& message);
  bool Receive(nlohmann::json& message);

  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int nextId_ = 1;
  std::string session_;
  std::string buffer_;
  std::string error_;
};

}  // namespace sundae
