#include "app/BalanceCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"
#include "balance/Sha256.h"
#include "platform/SafeFile.h"
#include "platform/SafeJson.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// What decides the games of one content folder's players.
std::string KeyText(const BalanceRun& run, int content) {
  const BalanceSettings& st = run.settings;
  Json key;
  key["format"] = "sundae balance results";
  key["version"] = 1;
  key["program"] = run.program;
  key["content"] = run.contents[content].digest;
  key["players"] = st.players;
  key["levels"] = st.levels;
  key["shop_every"] = st.shopEvery;
  key["seed"] = st.seed;
  key["bots"] = st.bots;
  key["ads_fill"] = st.adsFill ? Json(*st.adsFill) : Json(nullptr);
  return key.dump();
}

bool IsEntryName(const std::string& name) {
  return name.size() == 64 + 6 && name.compare(64, 6, ".jsonl") == 0 &&
         std::all_of(name.begin(), name.begin() + 64,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string BalanceCache::DefaultFolder() {
  // Relative values of these variables are not valid and are ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "sundae-run" / "balance").string();
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".cache" / "sundae-run" / "balance").string();
  return "";
}

std::string BalanceCache::PathOf(const std::string& key) const {
  return (fs::path(folder_) / (key + ".jsonl")).string();
}

bool BalanceCache::Take(const BalanceRun& run, int content, std::vector<BalancePlayer>& players,
                        std::string& note) const {
  const std::string keyText = KeyText(run, content);
  const std::string path = PathOf(Sha256::Of(keyText));
  std::string text, error;
  switch (SafeFile::ReadAll(path, text, error, FileHandle::Links::Refuse)) {
    case SafeFile::ReadResult::Missing:
      return false;
    case SafeFile::ReadResult::Failed:
      note = "cannot read " + path + ": " + error;
      return false;
    case SafeFile::ReadResult::Read:
      break;
  }
  auto unusable = [&note, &path](const std::string& why) {
    note = path + " cannot be used (" + why + ")";
    return false;
  };
  size_t end = text.find('\n');
  if (end == std::string::npos || text.compare(0, end, keyText) != 0) return unusable("it is of another run");
  const int bots = static_cast<int>(run.settings.bots.size());
  std::set<std::tuple<std::string, int>> seen;
  std::vector<BalancePlayer> taken;
  for (size_t from = end + 1; from < text.size(); from = end + 1) {
    end = text.find('\n', from);
    if (end == std::string::npos) return unusable("it is cut short");
    Json value;
    SafeJson::Fault fault;
    BalancePlayer p;
    if (!SafeJson::Parse(std::string_view(text).substr(from, end - from), value, fault))
      return unusable(fault.Describe(false));
    if (!BalanceShard::ReadPlayer(value, p, error)) return unusable(error);
    const bool ours = std::find(run.settings.bots.begin(), run.settings.bots.end(), p.bot) != run.settings.bots.end();
    if (!ours || p.number < 1 || p.number > run.settings.players || !p.finished ||
        !seen.emplace(p.bot, p.number).second)
      return unusable("player " + p.bot + " " + std::to_string(p.number) + " is not one of the run's");
    p.content = content;
    taken.push_back(std::move(p));
  }
  if (static_cast<int>(taken.size()) != bots * run.settings.players) return unusable("players are missing");
  // Used now: the last to be pruned.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  players = std::move(taken);
  return true;
}

bool BalanceCache::Keep(const BalanceRun& run, int content, std::string& error) const {
  BalanceRun side;
  for (const BalancePlayer& p : run.players) {
    if (p.content != content) continue;
    if (!p.finished || !p.error.empty()) {
      error = "player " + p.bot + " " + std::to_string(p.number) + " did not finish";
      return false;
    }
    side.players.push_back(p);
    side.players.back().content = 0;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make " + folder_ + ": " + ec.message();
    return false;
  }
  const std::string keyText = KeyText(run, content);
  const std::string entry = keyText + "\n" + BalanceShard::PlayersText(side);
  if (entry.size() > kMaxBytes) {
    error = "they take " + std::to_string(entry.size() >> 20) + " MiB, more than the cache holds";
    return false;
  }
  if (!SafeFile::WriteAtomically(PathOf(Sha256::Of(keyText)), entry, error)) return false;
  Prune();
  return true;
}

void BalanceCache::Prune() const {
  struct Entry {
    fs::file_time_type used;
    uintmax_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    // Only the cache's own files: anything else in the folder is left alone.
    if (!IsEntryName(entry.path().filename().string()) || !entry.is_regular_file(ec)) continue;
    entries.push_back({entry.last_write_time(ec), entry.file_size(ec), entry.path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used > b.used; });
  uintmax_t bytes = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    bytes += entries[i].size;
    if (i >= kMaxEntries || bytes > kMaxBytes) fs::remove(entries[i].path, ec);
  }
}

}  // namespace sundae
