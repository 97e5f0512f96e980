/*
 * Turns the level bands' JSON, from disk or from memory, into the world's LevelBands. Both entry
 * points parse their text and pass the root to one routine, which gives each list entry its own
 * reader and then stores the accepted bands in one call. Problems go to the report while reading
 * continues, so one pass can name several.
 */
#include "data/LevelBandsFile.h"

#include <filesystem>

#include "data/LevelBands.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentReport.h"
#include "platform/content/Registry.h"

namespace sundae {

namespace {

using Json = nlohmann::json;

constexpr int kMaxLevel = 1000000;
constexpr int kMaxChunks = 100;  // the unlock chart's own limit
constexpr size_t kMaxLabel = 32;

class BandReader {
 public:
  BandReader(const AssetStore& store, ContentReport& report, size_t index)
      : store_(store), report_(report), where_("bands[" + std::to_string(index) + "]") {}

  // Gives true when no fault was found. A refused field keeps the band's default, and the
  // remaining fields are still checked before the caller drops the band.
  bool Read(const Json& j, LevelBandRule& band) {
    if (!j.is_object()) return Fault("", "expected an object such as {\"from\": 4, \"chunkCount\": 10}");
    // A misspelt key faults the band, where skipping it would apply the band without that setting.
    for (const auto& [key, value] : j.items())
      if (key != "from" && key != "to" && key != "every" && key != "chunkCount" && key != "templates" && key != "label")
        Fault(key, "unknown key");
    if (!j.contains("from")) Fault("from", "missing: the first level of the band");
    Whole(j, "from", 1, kMaxLevel, [&](int v) { band.from = v; });
    // The lower bound is the value just read: from 8 with to 5 is refused. After a bad from,
    // band.from is still 1 and that bounds to.
    Whole(j, "to", band.from, kMaxLevel, [&](int v) { band.to = v; });
    Whole(j, "every", 1, kMaxLevel, [&](int v) { band.every = v; });
    // Zero differs from a missing key: it sets the optional, so the band decides with 0 instead of
    // passing the level on.
    Whole(j, "chunkCount", 0, kMaxChunks, [&](int v) { band.chunkCount = v; });
    Text(j, "templates", [&](const std::string& folder) {
      if (folder.empty() || folder.front() == '/' || folder.back() == '/')
        return Fault("templates", "expected a folder under templates/ such as \"Bands/Hard\"");
      if (!store_.AnyNamedUnder(folder + "/"))
        return Fault("templates", "no template lies in templates/" + folder + "/");
      band.templates = folder;
      return true;
    });
    Text(j, "label", [&](const std::string& label) {
      if (label.size() > kMaxLabel)
        return Fault("label", "a label of at most " + std::to_string(kMaxLabel) + " characters fits the start screen");
      band.label = label;
      return true;
    });
    return ok_;
  }

 private:
  bool Fault(const std::string& field, const std::string& message) {
    report_.Add({LevelBandsFile::kRelativePath, "", where_ + (field.empty() ? "" : "." + field), message});
    ok_ = false;
    return false;
  }

  template <class Set>
  void Whole(const Json& j, const char* key, int lo, int hi, Set set) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The range is tested in long long before the cast, so a number too big for int is refused,
    // not cut. 4.0 fails too, as the parser holds it as a float.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
      Fault(key,
            "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + it->dump());
      return;
    }
    set(static_cast<int>(it->get<long long>()));
  }

  // The bool that set returns is dropped; a refusal reaches Read through ok_.
  template <class Set>
  void Text(const Json& j, const char* key, Set set) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) {
      Fault(key, "expected a text, got " + it->dump());
      return;
    }
    set(it->get<std::string>());
  }

  const AssetStore& store_;
  ContentReport& report_;
  std::string where_;
  bool ok_ = true;
};

void ApplyJson(World& world, const Json& root, ContentReport& report) {
  auto fault = [&](const std::string& field, const std::string& message) {
    report.Add({LevelBandsFile::kRelativePath, "", field, message});
  };
  if (!root.is_object()) return fault("", "expected an object with \"bands\"");
  for (const auto& [key, value] : root.items())
    if (key != "bands") fault(key, "unknown key");
  const auto list = root.find("bands");
  // Without the key the world keeps the bands it has; an empty list replaces them with none.
  if (list == root.end()) return;
  if (!list->is_array()) return fault("bands", "expected a list of bands such as [{\"from\": 4, \"chunkCount\": 10}]");
  const AssetStore& store = world.Service<AssetStore>();
  std::vector<LevelBandRule> bands;
  for (size_t i = 0; i < list->size(); ++i) {
    LevelBandRule band;
    // A refused entry still uses up its index, so the number in a fault matches the file.
    if (BandReader(store, report, i).Read((*list)[i], band)) bands.push_back(band);
  }
  world.Service<LevelBands>().Set(std::move(bands));
}

}  // namespace

SUNDAE_REGISTER_SETTINGS_FILE(LevelBandsFile)

void LevelBandsFile::Load(World& world, const std::string& contentDir, ContentReport& report) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(contentDir) / kRelativePath, ec)) return;
  if (auto root = ReadJsonFile(contentDir, kRelativePath, report))
    ReadGuarded(kRelativePath, report, [&] { ApplyJson(world, *root, report); });
}

void LevelBandsFile::Apply(World& world, const std::string& jsonText, ContentReport& report) {
  if (auto root = ParseJsonText(jsonText, kRelativePath, report))
    ReadGuarded(kRelativePath, report, [&] { ApplyJson(world, *root, report); });
}

}  // namespace sundae
