/*
 * Starts Chromium as a child process and exchanges NUL-terminated JSON messages with it over two
 * pipes. Each command goes through Call, which numbers it, sends it and reads messages until the
 * reply with that number arrives. Open must succeed before Evaluate or Screenshot, because it
 * stores the session id that page commands carry. Failures are mostly kept in error_, which
 * nothing here clears, so ok() stays false after the first one. The destructor closes the browser
 * and reaps its process.
 */
#include "HeadlessChromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace sundae {

namespace {

// Limits each single wait for data, not a whole call: every chunk that arrives starts a new 60
// seconds.
constexpr int kTimeoutMs = 60000;

// Collects 6 bits per character and emits a byte whenever 8 are there. "TQ==" gives 19 and 16, so
// 12 bits: the upper 8 are 77, "M", and the other 4 are dropped. Characters outside the alphabet,
// such as "=" and line breaks, are skipped.
std::string Base64Decode(const std::string& in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  for (char c : in) {
    const int v = value(c);
    if (v < 0) continue;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return out;
}

}  // namespace

HeadlessChromium::HeadlessChromium(const std::string& profileDir) {
  int commands[2], replies[2];
  // Close-on-exec keeps these descriptors out of the browser; it gets only the copies made on 3
  // and 4 below.
  if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0) {
    error_ = "no pipes";
    return;
  }
  std::vector<std::string> args = {"chromium",
                                   "--headless=new",
                                   "--remote-debugging-pipe",
                                   "--no-first-run",
                                   "--no-default-browser-check",
                                   "--disable-gpu",
                                   "--hide-scrollbars",
                                   "--user-data-dir=" + profileDir};
  // The browser's sandbox refuses to run as root; as anybody else it stays on.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("about:blank");
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
  posix_spawn_file_actions_adddup2(&actions, replies[1], 4);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Returns the error number itself instead of setting errno, which is why rc goes to strerror
  // below.
  const int rc = posix_spawnp(&pid_, "chromium", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(commands[0]);
  ::close(replies[1]);
  // The parent keeps only its own ends. If it still held the write end of the reply pipe, a
  // browser that died would not show up as end of file in Receive.
  toBrowser_ = commands[1];
  fromBrowser_ = replies[0];
  if (rc != 0) {
    // Keeps the destructor from waiting for or killing a process that never started; it still
    // closes the pipes.
    pid_ = -1;
    error_ = std::string("cannot start chromium: ") + std::strerror(rc) + " (scripts/install-deps.sh installs it)";
  }
}

HeadlessChromium::~HeadlessChromium() {
  if (pid_ > 0) {
    Send({{"id", nextId_++}, {"method", "Browser.close"}});
    ::close(toBrowser_);
    // Marks the descriptor as closed so that the end of the destructor does not close it again.
    toBrowser_ = -1;
    // A browser that does not close within a few seconds is stopped.
    for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) ::usleep(100000);
    // If the loop has already reaped the browser, this returns -1 and not 0, so no signal goes to
    // a process id that is no longer ours.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  if (toBrowser_ >= 0) ::close(toBrowser_);
  if (fromBrowser_ >= 0) ::close(fromBrowser_);
}

bool HeadlessChromium::Send(const nlohmann::json& message) {
  // The NUL ends the record. It cannot occur inside the text, since JSON escapes control
  // characters.
  const std::string text = message.dump() + '\0';
  size_t sent = 0;
  while (sent < text.size()) {
    // A pipe may take only part of a long message, so the loop carries on from the first unsent
    // byte.
    const ssize_t n = ::write(toBrowser_, text.data() + sent, text.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool HeadlessChromium::Receive(nlohmann::json& message) {
  for (;;) {
    // One read can bring several messages or only part of one. Complete ones are handed out first,
    // and the rest stays in buffer_ for the next call.
    const size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      message = nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
      buffer_.erase(0, end + 1);
      return !message.is_discarded();
    }
    pollfd p{fromBrowser_, POLLIN, 0};
    if (::poll(&p, 1, kTimeoutMs) <= 0) {
      error_ = "chromium did not answer";
      return false;
    }
    char chunk[65536];
    const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
    if (n <= 0) {
      error_ = "chromium closed its pipe";
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

nlohmann::json HeadlessChromium::Call(const std::string& method, const nlohmann::json& params, bool inPage) {
  const int id = nextId_++;
  nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
  if (inPage) message["sessionId"] = session_;
  if (!Send(message)) {
    error_ = "cannot write to chromium";
    return nullptr;
  }
  for (nlohmann::json reply; Receive(reply);) {
    // Events have no id and are dropped here, so a caller cannot read them later.
    if (!reply.contains("id") || reply["id"] != id) continue;
    if (reply.contains("error")) {
      error_ = method + ": " + reply["error"].dump();
      return nullptr;
    }
    return reply["result"];
  }
  return nullptr;
}

bool HeadlessChromium::Open(const std::string& url, int width, int height) {
  if (!ok()) return false;
  const nlohmann::json target = Call("Target.createTarget", {{"url", "about:blank"}}, false);
  if (target.is_null()) return false;
  const nlohmann::json attached =
      Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
  if (attached.is_null()) return false;
  session_ = attached["sessionId"].get<std::string>();
  // The browser sends page events only after this, and the wait for Page.loadEventFired below
  // depends on them.
  if (Call("Page.enable", nlohmann::json::object()).is_null()) return false;
  if (Call("Emulation.setDeviceMetricsOverride",
           {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}})
          .is_null())
    return false;
  if (Call("Page.navigate", {{"url", url}}).is_null()) return false;
  for (nlohmann::json event; Receive(event);)
    if (event.value("method", "") == "Page.loadEventFired") return true;
  return false;
}

nlohmann::json HeadlessChromium::Evaluate(const std::string& expression) {
  const nlohmann::json result =
      Call("Runtime.evaluate", {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}});
  if (result.is_null() || result.contains("exceptionDetails")) {
    if (!result.is_null()) error_ = "script failed: " + result["exceptionDetails"].dump();
    return nullptr;
  }
  // A script result without a value, such as undefined, becomes null, just like an error; error()
  // tells the two apart.
  return result["result"].value("value", nlohmann::json());
}

std::string HeadlessChromium::Screenshot(double x, double y, double width, double height) {
  const nlohmann::json shot = Call(
      "Page.captureScreenshot", {{"format", "png"},
                                 {"captureBeyondViewport", true},
                                 {"clip", {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"scale", 1}}}});
  if (shot.is_null()) return "";
  return Base64Decode(shot["data"].get<std::string>());
}

}  // namespace sundae
