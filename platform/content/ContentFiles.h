#pragma once
// Reading the files of a content folder.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sundae {

class ContentReport;

// The .json files below `root`/`sub`, as paths relative to `root`/`sub` with '/' separators,
// sorted, so content loads in the same order on every machine. `recursive` walks subfolders.
std::vector<std::string> ListJsonFiles(const std::string& root, const std::string& sub, bool recursive);

// Parses `root`/`rel`; a file that cannot be read or is not JSON is reported under `rel`.
std::optional<nlohmann::json> ReadJsonFile(const std::string& root, const std::string& rel, ContentReport& report);

// Parses JSON text, reporting a syntax fault under `file`.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, ContentReport& report);

}  // namespace sundae
