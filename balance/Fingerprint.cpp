/*
 * Hashes one file, or a whole folder, into a SHA-256 hex digest. Either way AddFile streams the
 * bytes into a hash its caller owns. A folder is walked and sorted before anything is hashed, and
 * a file that cannot be read gives an empty string instead of a partial digest.
 */
#include "balance/Fingerprint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "balance/Sha256.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 32;  // a loop of folder links ends here

bool AddFile(const fs::path& path, Sha256& hash, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  // The last read usually comes up short and fails, yet gcount() still holds its bytes: 100,000
  // bytes arrive as 65,536 and then 34,464.
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) hash.Add(std::string_view(buf, static_cast<size_t>(in.gcount())));
  if (in.bad()) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::string Fingerprint::OfFile(const std::string& path, std::string& error) {
  Sha256 hash;
  return AddFile(path, hash, error) ? hash.Hex() : std::string();
}

std::string Fingerprint::OfFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  std::vector<std::pair<std::string, fs::path>> files;  // by the path below the folder
  fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
    // Only regular files (or links to them) hold content: a FIFO is never opened.
    if (!it->is_regular_file(ec)) continue;
    files.emplace_back(it->path().lexically_relative(folder).generic_string(), it->path());
  }
  if (ec) {
    error = "cannot read the folder " + folder + ": " + ec.message();
    return {};
  }
  // Directory order is unspecified, so without the sort equal folders could give different
  // digests.
  std::sort(files.begin(), files.end());
  Sha256 hash;
  for (const auto& [name, path] : files) {
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
      error = "cannot read " + path.string() + ": " + ec.message();
      return {};
    }
    // A zero byte ends the name and the size, and the size tells where the content stops, so bytes
    // cannot shift between fields unnoticed.
    hash.Add(name);
    hash.Add(std::string_view("\0", 1));
    hash.Add(std::to_string(size));
    hash.Add(std::string_view("\0", 1));
    if (!AddFile(path, hash, error)) return {};
  }
  return hash.Hex();
}

}  // namespace sundae
