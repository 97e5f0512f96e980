#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <filesystem>

#include "platform/SafeFile.h"
#include "platform/SafeJson.h"
#include "platform/content/ContentReport.h"

namespace sundae {

namespace fs = std::filesystem;

std::vector<std::string> ListJsonFiles(const std::string& root, const std::string& sub, bool recursive) {
  std::vector<std::string> out;
  const fs::path base = fs::path(root) / sub;
  std::error_code ec;
  if (!fs::is_directory(base, ec)) return out;
  // Whatever is named as a content file is one: a FIFO, a device, a broken link or a folder of
  // that name is listed too, so that reading it reports it instead of the file going unseen.
  auto take = [&](const fs::directory_entry& e) {
    if (e.path().extension() != ".json") return false;
    out.push_back(e.path().lexically_relative(base).generic_string());
    return true;
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (take(*it)) it.disable_recursion_pending();
  } else {
    for (auto it = fs::directory_iterator(base, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) take(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& file, ContentReport& report) {
  // The parser keeps the last of two equal keys; a designer meant one of them, so say so.
  const SafeJson::DuplicateKey duplicate = [&](const std::string& where, const std::string& key) {
    report.Add({file, "", "", "duplicate key \"" + key + "\"" + (where.empty() ? "" : " (in " + where + ")")});
  };
  nlohmann::json doc;
  SafeJson::Fault fault;
  if (!SafeJson::Parse(text, doc, fault, duplicate)) {
    report.Add({file, "", fault.where, fault.what + (fault.detail.empty() ? "" : ": " + fault.detail)});
    return std::nullopt;
  }
  return doc;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& root, const std::string& rel, ContentReport& report) {
  std::string text, error;
  const SafeFile::ReadResult read = SafeFile::ReadAll((fs::path(root) / rel).string(), text, error);
  if (read != SafeFile::ReadResult::Read) {
    report.Add(
        {rel, "", "", "cannot be read: " + (read == SafeFile::ReadResult::Missing ? "no file is there" : error)});
    return std::nullopt;
  }
  return ParseJsonText(text, rel, report);
}

void ReadGuarded(const std::string& file, ContentReport& report, const std::function<void()>& read) {
  SafeJson::Fault fault;
  if (!SafeJson::Guard(read, fault)) report.Add({file, "", "", fault.Describe()});
}

void ReadGuarded(FaultReporter& faults, const std::function<void()>& read) {
  SafeJson::Fault fault;
  if (!SafeJson::Guard(read, fault)) faults.Report("", "", fault.Describe());
}

}  // namespace sundae
