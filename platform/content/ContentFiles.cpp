#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/ContentReport.h"

namespace sundae {

namespace fs = std::filesystem;

std::vector<std::string> ListJsonFiles(const std::string& root, const std::string& sub, bool recursive) {
  std::vector<std::string> out;
  const fs::path base = fs::path(root) / sub;
  std::error_code ec;
  if (!fs::is_directory(base, ec)) return out;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json")
      out.push_back(e.path().lexically_relative(base).generic_string());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      take(*it);
  } else {
    for (auto it = fs::directory_iterator(base, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) take(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, ContentReport& report) {
  // The parser keeps the last of two equal keys; a designer meant one of them, so say so.
  struct Frame {
    bool object;
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Frame> frames;
  auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start || event == E::array_start) {
      frames.push_back({event == E::object_start, "", {}});
    } else if (event == E::object_end || event == E::array_end) {
      if (!frames.empty()) frames.pop_back();
    } else if (event == E::key && !frames.empty()) {
      Frame& f = frames.back();
      f.key = parsed.get<std::string>();
      if (!f.keys.insert(f.key).second) {
        std::string where;
        for (size_t i = 0; i + 1 < frames.size(); ++i)
          if (frames[i].object) where += (where.empty() ? "" : " > ") + frames[i].key;
        report.Add({file, "", "", "duplicate key \"" + f.key + "\"" + (where.empty() ? "" : " (in " + where + ")")});
      }
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, watch);
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    report.Add({file, "", "", "not valid JSON: " + what});
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& root, const std::string& rel, ContentReport& report) {
  std::ifstream in(fs::path(root) / rel, std::ios::binary);
  if (!in) {
    report.Add({rel, "", "", "cannot be read"});
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJsonText(text.str(), rel, report);
}

}  // namespace sundae
