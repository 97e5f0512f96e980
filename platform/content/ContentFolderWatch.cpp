/*
 * Reports which .json files below a root changed since the last call, as paths relative to it. It
 * listens to inotify where that can be started, and otherwise compares stamps of two scans.
 * Changes() drains whichever source is in use and never waits for events. Deleted files are
 * reported as well, so a returned path need not exist.
 */
#include "platform/content/ContentFolderWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <set>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define SUNDAE_HAS_INOTIFY 1
#endif

namespace sundae {

namespace fs = std::filesystem;

namespace {

// Needs at least one character before the extension: "a.json" counts, ".json" alone does not.
bool IsContentFile(const std::string& rel) { return rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".json") == 0; }

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

ContentFolderWatch::ContentFolderWatch(std::string root, Mode preferred, double pollSeconds)
    : root_(std::move(root)), mode_(Mode::Poll), pollEvery_(pollSeconds) {
  if (preferred == Mode::Notify && StartNotify()) {
    mode_ = Mode::Notify;
    return;
  }
  // The starting state to compare with, so files already there are not reported as new by the
  // first poll.
  stamps_ = Scan();
  lastPoll_ = std::chrono::steady_clock::now();
}

ContentFolderWatch::~ContentFolderWatch() {
#ifdef SUNDAE_HAS_INOTIFY
  if (fd_ >= 0) ::close(fd_);
#endif
}

std::vector<std::string> ContentFolderWatch::Changes() {
  std::vector<std::string> out;
  if (mode_ == Mode::Notify)
    ReadNotifications(out);
  else
    Poll(out);
  // One save can raise several events for a file; sorting brings equal paths together so that
  // unique leaves one.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ---------------------------------------------------------------- inotify

bool ContentFolderWatch::StartNotify() {
#ifdef SUNDAE_HAS_INOTIFY
  // Non-blocking, because ReadNotifications reads until nothing is left and would otherwise hang
  // there.
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  WatchTree("");
  if (folders_.empty()) {  // not even the root could be watched
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
#else
  return false;
#endif
}

void ContentFolderWatch::WatchTree(const std::string& rel) {
#ifdef SUNDAE_HAS_INOTIFY
  const fs::path folder = rel.empty() ? fs::path(root_) : fs::path(root_) / rel;
  constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE | IN_DELETE_SELF |
                               IN_ONLYDIR | IN_DONT_FOLLOW;
  // A watch covers one folder, not its subfolders, hence the recursion. It is added before the
  // folder is listed, so a subfolder made in between is caught by the event or by the listing.
  const int wd = ::inotify_add_watch(fd_, folder.c_str(), kEvents);
  if (wd < 0) return;
  folders_[wd] = rel;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) WatchTree(Join(rel, it->path().filename().string()));
#else
  (void)rel;
#endif
}

void ContentFolderWatch::ReadNotifications(std::vector<std::string>& out) {
#ifdef SUNDAE_HAS_INOTIFY
  alignas(inotify_event) std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n <= 0) return;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // Events vary in length, as the name follows the fixed part. Stepping on before the event is
      // handled lets each continue below move to the next one.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      // Must come before the folder lookup: an overflow event belongs to no watch and would be
      // skipped there.
      if (e->mask & IN_Q_OVERFLOW) {
        // Events were lost: every file may have changed.
        for (const auto& [file, stamp] : Scan()) out.push_back(file);
        continue;
      }
      auto folder = folders_.find(e->wd);
      if (folder == folders_.end()) continue;
      if (e->mask & (IN_DELETE_SELF | IN_IGNORED)) {
        // The kernel may give no more events for this watch, so its number must not keep standing
        // for the old path.
        folders_.erase(folder);
        continue;
      }
      // An event without a name concerns the watched folder itself, not a file in it.
      if (e->len == 0) continue;
      const std::string rel = Join(folder->second, e->name);
      if (e->mask & IN_ISDIR) {
        // A folder that arrives may already hold files (made before it was watched, or moved in).
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
          // Watch first, then scan: a file written between the two steps may be listed twice,
          // which Changes() removes, but is not missed. The slash in the prefix keeps folder "a"
          // from matching "ab/x.json".
          WatchTree(rel);
          for (const auto& [file, stamp] : Scan())
            if (file.rfind(rel + "/", 0) == 0) out.push_back(file);
        }
        continue;
      }
      // A new file counts once its text is written and closed.
      if ((e->mask & IN_CREATE) && !(e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) continue;
      if (IsContentFile(rel)) out.push_back(rel);
    }
  }
#else
  (void)out;
#endif
}

// ---------------------------------------------------------------- polling

ContentFolderWatch::Stamps ContentFolderWatch::Scan() const {
  Stamps stamps;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root_).generic_string();
    if (!IsContentFile(rel)) continue;
    struct stat st {};
    // A file can vanish between listing and stat; it is left out and so counts as deleted.
    if (::stat(it->path().c_str(), &st) != 0) continue;
    Stamp s;
    s.size = static_cast<uintmax_t>(st.st_size);
    // Whole nanoseconds, so two saves within one second can differ: 2 s and 5 ns give 2000000005.
    s.time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Tells apart a file replaced by renaming another over it, even with equal size and time.
    s.inode = static_cast<uint64_t>(st.st_ino);
    stamps.emplace(rel, s);
  }
  return stamps;
}

void ContentFolderWatch::Poll(std::vector<std::string>& out) {
  const auto now = std::chrono::steady_clock::now();
  // Too early to scan again. Nothing is lost, since the next scan still compares with the old
  // stamps.
  if (now - lastPoll_ < pollEvery_) return;
  lastPoll_ = now;
  Stamps next = Scan();
  for (const auto& [file, stamp] : next) {
    auto before = stamps_.find(file);
    if (before == stamps_.end() || !(before->second == stamp)) out.push_back(file);
  }
  // The first loop finds new and altered files; this one finds those that are gone. Both need the
  // old stamps, so they are replaced last.
  for (const auto& [file, stamp] : stamps_)
    if (!next.count(file)) out.push_back(file);
  stamps_ = std::move(next);
}

}  // namespace sundae
