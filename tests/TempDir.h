#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it (made
// writable first, for tests that take the owner's rights away).
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sundae::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "sundae-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace sundae::test
