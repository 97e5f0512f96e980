/*
 * Makes a temporary folder with a unique name and deletes it, with all it holds, when the object
 * is destroyed.
 */
#include "app/BalanceScratch.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

namespace sundae {

namespace fs = std::filesystem;

bool BalanceScratch::Make(std::string& error, const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = tmp && fs::path(tmp).is_absolute() ? fs::path(tmp) : fs::temp_directory_path();
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot make a scratch folder in " + base.string() + ": " + std::strerror(errno);
    return false;
  }
  // mkdtemp has put the real name into the pattern. After a failure path_ stays empty, and the
  // destructor removes nothing.
  path_ = pattern;
  return true;
}

BalanceScratch::~BalanceScratch() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace sundae
