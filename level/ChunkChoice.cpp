#include "level/ChunkChoice.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/content/ContentFiles.h"

namespace sundae {

namespace {

// Where the "HolderChunks/" folder begins in a resource path; npos when it has none.
size_t ChunkFolderAt(const std::string& path) {
  const std::string folder = ChunkChoice::kChunkFolder;
  if (path.rfind(folder, 0) == 0) return 0;
  const size_t at = path.find("/" + folder);
  return at == std::string::npos ? at : at + 1;
}

// The drawn chunks before the bands' (the empty band sorts first), then by folder, then
// "Icecreams/10" after "Icecreams/9": a name that is a number is compared as one.
std::tuple<std::string, std::string, long, std::string> CountingKey(const std::string& path) {
  const std::string band = path.substr(0, ChunkFolderAt(path));
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool number = !name.empty() && name.size() < 10 &&
                      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  return {band, folder, number ? std::stol(name) : -1, name};
}

}  // namespace

std::vector<std::string> ChunkChoice::ChunkTemplates(const std::string& contentDir) {
  std::vector<std::string> paths;
  for (const std::string& rel : ListJsonFiles(contentDir, "templates", true)) {
    std::string path = rel.substr(0, rel.size() - 5);  // without ".json"
    if (ChunkFolderAt(path) != std::string::npos) paths.push_back(std::move(path));
  }
  std::sort(paths.begin(), paths.end(),
            [](const std::string& a, const std::string& b) { return CountingKey(a) < CountingKey(b); });
  return paths;
}

std::string ChunkChoice::Check(const std::string& contentDir, const std::vector<std::string>& paths) {
  if (paths.empty()) return "";
  // The chosen paths are compared with the folder's own list, never used to open a file.
  const std::vector<std::string> known = ChunkTemplates(contentDir);
  for (const std::string& path : paths) {
    if (std::find(known.begin(), known.end(), path) != known.end()) continue;
    std::string message = "\"" + path + "\" names no chunk template in " + contentDir;
    if (ChunkFolderAt(path) == std::string::npos)
      message += " (chunk templates lie in a \"" + std::string(kChunkFolder) + "\" folder, as \"" + kChunkFolder +
                 "Icecreams/7\")";
    else if (!known.empty())
      message += " (there are " + std::to_string(known.size()) + ", from \"" + known.front() + "\" to \"" +
                 known.back() + "\")";
    return message;
  }
  return "";
}

}  // namespace sundae
