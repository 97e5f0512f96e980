#include "app/BalanceCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "app/BalanceLineFiles.h"
#include "app/LineReader.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"
#include "balance/Sha256.h"
#include "platform/AtomicFile.h"
#include "platform/FileHandle.h"
#include "platform/SafeJson.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// What decides the games of one content folder's players.
std::string KeyText(const BalanceRun& run, int content) {
  Json key;
  key["format"] = "sundae balance results";
  key["version"] = 1;
  key["program"] = run.program;
  key["content"] = run.contents[content].digest;
  BalanceShard::PutGameSettings(run.settings, key);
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

bool BalanceCache::Take(const BalanceRun& run, int content, BalanceLineFiles& lines,
                        std::vector<BalancePlayer>& players, std::string& note) const {
  const std::string keyText = KeyText(run, content);
  const std::string path = PathOf(Sha256::Of(keyText));
  FileHandle file = FileHandle::Open(path, FileHandle::Mode::Read, FileHandle::Links::Refuse);
  if (!file.ok()) {
    if (file.missing()) return false;
    note = "cannot read " + path + ": " + file.error();
    return false;
  }
  auto unusable = [&note, &path](const std::string& why) {
    note = path + " cannot be used (" + why + ")";
    return false;
  };
  LineReader reader(file, nullptr);
  std::string_view text;
  uint64_t offset = 0;
  if (!reader.Next(text, offset) || !reader.lineEnded() || text != keyText) {
    if (!reader.error().empty()) return unusable(reader.error());
    return unusable("it is of another run");
  }
  const int bots = static_cast<int>(run.settings.bots.size());
  std::set<std::tuple<std::string, int>> seen;
  std::vector<BalancePlayer> taken;
  std::string error;
  // Each player's line goes to the run's own file of lines, for its content folder: the entry
  // may be pruned by another run before this one writes its files. (The lines of an entry
  // found unusable half-way stay there unused.)
  while (reader.Next(text, offset)) {
    if (!reader.lineEnded()) return unusable("it is cut short");
    Json value;
    SafeJson::Fault fault;
    BalancePlayer p;
    if (!SafeJson::Parse(text, value, fault)) return unusable(fault.Describe(false));
    if (!BalanceShard::ReadPlayer(value, p, error)) return unusable(error);
    const bool ours = std::find(run.settings.bots.begin(), run.settings.bots.end(), p.bot) != run.settings.bots.end();
    if (!ours || p.number < 1 || p.number > run.settings.players || !p.finished ||
        !seen.emplace(p.bot, p.number).second)
      return unusable("player " + p.bot + " " + std::to_string(p.number) + " is not one of the run's");
    p.content = content;
    if (!lines.Spool(p, BalanceShard::PlayerLine(p, std::move(value.at("lines"))), error)) return unusable(error);
    taken.push_back(std::move(p));
  }
  if (!reader.error().empty()) return unusable(reader.error());
  if (static_cast<int>(taken.size()) != bots * run.settings.players) return unusable("players are missing");
  // Used now: the last to be pruned.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  players = std::move(taken);
  return true;
}

bool BalanceCache::Keep(const BalanceRun& run, PlayerLines& lines, int content, std::string& error) const {
  // The entry's size, known before it is written: each player's line as the run keeps it, with
  // the content folder's index (one digit, 0 or 1) made 0.
  const std::string keyText = KeyText(run, content);
  uintmax_t size = keyText.size() + 1;
  for (const BalancePlayer& p : run.players) {
    if (p.content != content) continue;
    if (!p.finished || !p.error.empty()) {
      error = "player " + p.bot + " " + std::to_string(p.number) + " did not finish";
      return false;
    }
    size += p.line.size + 1;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make " + folder_ + ": " + ec.message();
    return false;
  }
  if (size > kMaxBytes) {
    error = "they take " + std::to_string(size >> 20) + " MiB, more than the cache holds";
    return false;
  }
  AtomicFile entry;
  if (!entry.Open(PathOf(Sha256::Of(keyText)), error)) return false;
  entry.Write(keyText + "\n");
  std::string text;
  for (const BalancePlayer& p : run.players) {
    if (p.content != content) continue;
    if (!lines.Read(p, text, error)) return false;
    if (content != 0) {
      // The entry serves as any content folder of a later run: its players are kept as the first's.
      BalancePlayer first = p;
      first.content = 0;
      Json value;
      SafeJson::Fault fault;
      if (!SafeJson::Parse(text, value, fault) || !value.contains("lines")) {
        error = "the lines of " + p.bot + " player " + std::to_string(p.number) + " cannot be read";
        return false;
      }
      text = BalanceShard::PlayerLine(first, std::move(value.at("lines")));
    }
    entry.Write(text + "\n");
  }
  if (!entry.Commit(error)) return false;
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
