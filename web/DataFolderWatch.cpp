/*
 * Turns the state of a folder tree into one string and compares it with the string of the previous
 * look, so any difference counts as a change. File contents are never read.
 */
#include "web/DataFolderWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace sundae {

namespace fs = std::filesystem;

DataFolderWatch::DataFolderWatch(std::string folder) : folder_(std::move(folder)), last_(Look()) {}

bool DataFolderWatch::Changed() {
  std::string now = Look();
  if (now == last_) return false;
  last_ = std::move(now);
  return true;
}

std::string DataFolderWatch::Look() const {
  std::vector<std::string> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile: the next look sees it missing
    entries.push_back(path + '\n' + std::to_string(st.st_ino) + ' ' + std::to_string(st.st_size) + ' ' +
                      std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec));
  }
  // Directory iteration promises no order; unsorted, an untouched folder could give a different
  // string and look changed.
  std::sort(entries.begin(), entries.end());
  std::string look;
  for (const std::string& e : entries) look += e + '\n';
  return look;
}

}  // namespace sundae
