#pragma once
// Reading the files of a content folder.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sundae {

class ContentReport;
class FaultReporter;

// The .json files below `root`/`sub`, as paths relative to `root`/`sub` with '/' separators,
// sorted, so content loads in the same order on every machine. `recursive` walks subfolders.
std::vector<std::string> ListJsonFiles(const std::string& root, const std::string& sub, bool recursive);

// Parses `root`/`rel`; a file that cannot be read or is not JSON is reported under `rel`.
std::optional<nlohmann::json> ReadJsonFile(const std::string& root, const std::string& rel, ContentReport& report);

// Parses JSON text, reporting a syntax fault under `file`.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, ContentReport& report);

// Runs `read`, which reads the parsed JSON of one file; an exception of the JSON library (a
// value of an unexpected kind) becomes a fault of that file instead of ending the program.
void ReadGuarded(const std::string& file, ContentReport& report, const std::function<void()>& read);
void ReadGuarded(FaultReporter& faults, const std::function<void()>& read);

}  // namespace sundae
