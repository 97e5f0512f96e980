#include "level/ChunkChoice.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/content/ContentFiles.h"

namespace sundae {

namespace {

// "Icecreams/10" sorts after "Icecreams/9": each name is compared as its folder, then its
// number, then its text.
std::tuple<std::string, long, std::string> CountingKey(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool number = !name.empty() && name.size() < 10 &&
                      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  return {folder, number ? std::stol(name) : -1, name};
}

}  // namespace

std::vector<std::string> ChunkChoice::ChunkTemplates(const std::string& contentDir) {
  const std::string folder = std::string("templates/") + kChunkFolder;
  std::vector<std::string> paths;
  for (const std::string& rel : ListJsonFiles(contentDir, folder, true))
    paths.push_back(kChunkFolder + rel.substr(0, rel.size() - 5));  // without ".json"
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
    if (path.rfind(kChunkFolder, 0) != 0)
      message +=
          " (chunk templates lie under \"" + std::string(kChunkFolder) + "\", as \"" + kChunkFolder + "Icecreams/7\")";
    else if (!known.empty())
      message += " (there are " + std::to_string(known.size()) + ", from \"" + known.front() + "\" to \"" +
                 known.back() + "\")";
    return message;
  }
  return "";
}

}  // namespace sundae
