#pragma once
// What can stand in a file's place besides a regular file, for the tests of every reader and
// writer that must refuse it rather than read, replace or write through it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sundae::test {

struct NotAFile {
  const char* label;
  const char* says;                 // the word the refusal uses for it: "FIFO", "symbolic link", ...
  std::filesystem::file_type type;  // what stays in the place (not followed)
  // Makes it at `place`; `outside` is a folder beyond the one under test, where a link leads.
  // False when this machine does not let the test make it (a device needs the superuser).
  bool (*make)(const std::filesystem::path& place, const std::filesystem::path& outside);
};

// The file a link leads to, outside the folder under test, and what it holds.
inline std::filesystem::path OutsideFile(const std::filesystem::path& outside) { return outside / "outside.txt"; }
inline const char* kOutsideText = "not the game's";

inline std::vector<NotAFile> NotAFiles() {
  namespace fs = std::filesystem;
  return {
      {"a symbolic link to a file outside", "symbolic link", fs::file_type::symlink,
       [](const fs::path& place, const fs::path& outside) {
         fs::create_directories(outside);
         std::ofstream(OutsideFile(outside)) << kOutsideText;
         fs::create_symlink(OutsideFile(outside), place);
         return true;
       }},
      {"a symbolic link that leads nowhere", "symbolic link", fs::file_type::symlink,
       [](const fs::path& place, const fs::path& outside) {
         fs::create_symlink(outside / "nowhere", place);
         return true;
       }},
      {"a FIFO", "FIFO", fs::file_type::fifo,
       [](const fs::path& place, const fs::path&) { return ::mkfifo(place.c_str(), 0644) == 0; }},
      {"a folder", "folder", fs::file_type::directory,
       [](const fs::path& place, const fs::path&) { return fs::create_directories(place / "inside"); }},
      {"a socket", "socket", fs::file_type::socket,
       [](const fs::path& place, const fs::path&) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (place.string().size() >= sizeof address.sun_path) return false;
         std::strcpy(address.sun_path, place.c_str());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         if (fd >= 0) ::close(fd);
         return bound;
       }},
      {"a device", "device", fs::file_type::character,
       [](const fs::path& place, const fs::path&) {
         return ::mknod(place.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;  // as /dev/null
       }},
  };
}

}  // namespace sundae::test
