#pragma once
// Tells which content files (.json) changed below a folder: with inotify on Linux (every
// subfolder is watched, new subfolders join as they appear), otherwise, or when inotify cannot
// start, by comparing each file's size, time and inode with a scan every `pollSeconds`. Asked
// from the game's loop, it never blocks and runs nothing beside it. A file counts as changed
// once it is written and closed, moved in or out, or removed, so an editor that writes into a
// temporary file and renames it over the old one reports the file once the new text is whole.
//
//   ContentFolderWatch watch(contentDir);
//   for (const std::string& file : watch.Changes()) ...   // "templates/HolderChunks/Icecreams/7.json"
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sundae {

class ContentFolderWatch {
 public:
  enum class Mode { Notify, Poll };

  // `preferred` Poll skips inotify (tests of the fallback, file systems without it).
  explicit ContentFolderWatch(std::string root, Mode preferred = Mode::Notify, double pollSeconds = 0.5);
  ~ContentFolderWatch();
  ContentFolderWatch(const ContentFolderWatch&) = delete;
  ContentFolderWatch& operator=(const ContentFolderWatch&) = delete;

  Mode mode() const { return mode_; }
  const std::string& root() const { return root_; }
  // The files changed since the last call, relative to the root with '/', sorted, each once.
  std::vector<std::string> Changes();

 private:
  struct Stamp {
    uintmax_t size = 0;
    int64_t time = 0;  // modification time, nanoseconds
    uint64_t inode = 0;
    bool operator==(const Stamp&) const = default;
  };
  using Stamps = std::map<std::string, Stamp>;

  bool StartNotify();
  void WatchTree(const std::string& rel);
  void ReadNotifications(std::vector<std::string>& out);
  Stamps Scan() const;
  void Poll(std::vector<std::string>& out);

  std::string root_;
  Mode mode_;
  std::chrono::duration<double> pollEvery_;
  std::chrono::steady_clock::time_point lastPoll_;
  Stamps stamps_;                       // Poll: the files as the last scan found them
  int fd_ = -1;                         // Notify: the inotify descriptor
  std::map<int, std::string> folders_;  // Notify: watch descriptor -> folder relative to the root
};

}  // namespace sundae
