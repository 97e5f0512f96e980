/*
 * Turns the shard folders of one balance run into a single set of result files. RunBalanceMerge
 * reads each folder into a Shard, checks with OneRun that the manifests fit together, rebuilds the
 * run from the first manifest and has Gather move the players into it. Only then is the output
 * folder opened and written. The players' rows are held in memory, while their lines stay in the
 * shards' files and are found again through one BalanceLineFiles object, which must therefore live
 * until the writing is done.
 */
#include "app/BalanceMerge.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "app/BalanceCommand.h"
#include "app/BalanceFiles.h"
#include "app/BalanceLineFiles.h"
#include "app/BalanceOutFolder.h"
#include "app/BalanceScratch.h"
#include "app/LineReader.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"
#include "balance/Sha256.h"
#include "platform/FileHandle.h"
#include "platform/SafeFile.h"
#include "platform/SafeJson.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// One shard folder as read. (Its JSON member makes tidy suspect the implicit moves; they do not throw.)
struct Shard {  // NOLINT(bugprone-exception-escape)
  std::string dir;
  ShardManifest manifest;
  std::vector<BalancePlayer> players;
};

// Tells a missing file from an unreadable one through `missing`, because ReadShard explains a
// missing manifest as a shard that did not finish.
bool ReadText(const std::string& path, std::string& text, bool& missing, std::string& error) {
  missing = false;
  switch (SafeFile::ReadAll(path, text, error, FileHandle::Links::Refuse)) {
    case SafeFile::ReadResult::Read:
      return true;
    case SafeFile::ReadResult::Missing:
      missing = true;
      error = "there is no " + fs::path(path).filename().string();
      return false;
    case SafeFile::ReadResult::Failed:
      break;
  }
  return false;
}

// Reads a shard's players.jsonl line by line, its fingerprint as it goes: the players' rows
// stay, and where each player's line is (`lines`), for levels.csv. False, with `error` saying
// what is wrong.
bool ReadPlayers(Shard& shard, BalanceLineFiles& lines, std::string& error) {
  const std::string path = (fs::path(shard.dir) / BalanceShard::kPlayersName).string();
  FileHandle file = FileHandle::Open(path, FileHandle::Mode::Read, FileHandle::Links::Refuse);
  if (!file.ok()) {
    error = file.missing() ? "there is no " + std::string(BalanceShard::kPlayersName) : file.error();
    return false;
  }
  // Registered from the open handle, so the file remembered is the very one the digest and the
  // rows below come from.
  const int kept = lines.Add(path, file);
  Sha256 digest;
  LineReader reader(file, &digest);
  // A line at fault is told only once the whole file is read: a file changed or cut short says
  // so first.
  std::string fault;
  std::string_view text;
  uint64_t offset = 0;
  for (int line = 1; reader.Next(text, offset); ++line) {
    // After a fault the loop goes on without parsing, because the digest has to cover the file to
    // its end.
    if (!fault.empty()) continue;
    Json value;
    SafeJson::Fault bad;
    BalancePlayer player;
    const std::string where = std::string(BalanceShard::kPlayersName) + " line " + std::to_string(line) + ": ";
    if (!SafeJson::Parse(text, value, bad)) {
      fault = where + bad.Describe(false);
    } else if (!BalanceShard::ReadPlayer(value, player, fault)) {
      fault = where + fault;
    } else {
      // File number, offset and size are enough to read the line again later, so its text need not
      // stay in memory.
      player.line = {kept, offset, text.size()};
      shard.players.push_back(std::move(player));
    }
  }
  if (!reader.error().empty()) {
    error = "cannot read " + path + ": " + reader.error();
    return false;
  }
  if (digest.Hex() != shard.manifest.playersDigest) {
    error = std::string(BalanceShard::kPlayersName) +
            " is not the one its manifest was written with (changed or cut "
            "short); run the shard again";
    return false;
  }
  if (!fault.empty()) {
    error = fault;
    return false;
  }
  // The digest shows that the file is the one the manifest was written with; this checks that the
  // two also agree on the number of players.
  if (static_cast<int>(shard.players.size()) != shard.manifest.players) {
    error = std::string(BalanceShard::kPlayersName) + " holds " + std::to_string(shard.players.size()) +
            " players, its manifest " + std::to_string(shard.manifest.players);
    return false;
  }
  return true;
}

// Reads a shard folder's manifest and players. False, with `error` saying what is wrong (the
// caller names the folder).
bool ReadShard(Shard& shard, BalanceLineFiles& lines, std::string& error) {
  std::error_code ec;
  // With an error code passed in, a path that is missing or cannot be looked at gives false
  // instead of an exception.
  if (!fs::is_directory(shard.dir, ec)) {
    error = "not a folder";
    return false;
  }
  const fs::path dir(shard.dir);
  std::string text;
  bool missing = false;
  // The manifest is read before the players, as ReadPlayers needs its digest and its player count.
  if (!ReadText((dir / BalanceShard::kManifestName).string(), text, missing, error)) {
    if (missing) error += ": the shard did not finish (it may still be running, or was stopped); run it again";
    return false;
  }
  Json manifest;
  SafeJson::Fault fault;
  if (!SafeJson::Parse(text, manifest, fault)) {
    error = std::string(BalanceShard::kManifestName) + " is not JSON: " + fault.Describe(false);
    return false;
  }
  if (!BalanceShard::ReadManifest(manifest, shard.manifest, error)) {
    error = std::string(BalanceShard::kManifestName) + ": " + error;
    return false;
  }
  // A manifest alone does not prove a finished shard: it can itself say that the shard was stopped
  // early.
  if (!shard.manifest.complete) {
    error = shard.manifest.number.Name() + " was stopped before every player was done; run it again";
    return false;
  }
  return ReadPlayers(shard, lines, error);
}

// Checks that the shards make one whole run: the same run, the same count, each shard once,
// none missing. `error` names the shard at fault.
bool OneRun(const std::vector<Shard>& shards, std::string& error) {
  // Needs at least one shard, which the caller makes sure of. The first is the measure for the
  // others, so messages name it as the other side of a mismatch.
  const Shard& first = shards.front();
  std::map<int, const Shard*> byIndex;
  for (const Shard& s : shards) {
    const ShardNumber& number = s.manifest.number;
    // The count is compared before the index is used, since an index has a meaning only within one
    // count.
    if (number.count != first.manifest.number.count) {
      error = s.dir + " is " + number.Name() + ", but " + first.dir + " is " + first.manifest.number.Name();
      return false;
    }
    if (const std::string d = BalanceShard::FirstDifference(first.manifest.run, s.manifest.run); !d.empty()) {
      error = s.dir + " (" + number.Name() + ") belongs to another run than " + first.dir + " (" + d + ")";
      return false;
    }
    // emplace leaves an entry that is already there, so on a clash `at` points to the earlier
    // shard and both folders can be named.
    const auto [at, fresh] = byIndex.emplace(number.index, &s);
    if (!fresh) {
      std::error_code ec;
      // equivalent sees through links and different spellings, so one folder given twice is told
      // apart from two folders that hold the same shard.
      error = fs::equivalent(at->second->dir, s.dir, ec)
                  ? s.dir + " (" + number.Name() + ") is named twice"
                  : at->second->dir + " and " + s.dir + " are both " + number.Name();
      return false;
    }
  }
  std::string missing;
  // Shards are numbered from 0. With a count of 4 and only shards 0 and 2 given, `missing` becomes
  // "1, 3", and its comma picks the plural: "shards 1, 3 of 4 missing".
  for (int k = 0; k < first.manifest.number.count; ++k)
    if (!byIndex.count(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
  if (!missing.empty()) {
    error = "shard" + std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing + " of " +
            std::to_string(first.manifest.number.count) + " missing: no folder given holds it";
    return false;
  }
  return true;
}

// The shards' players as one run lists them (content, then bot, then number), each once.
bool Gather(std::vector<Shard>& shards, BalanceRun& run, std::string& error) {
  const std::vector<std::string>& bots = run.settings.bots;
  // A bot the run does not know gets the index bots.size(), which the range check below refuses.
  auto botIndex = [&bots](const std::string& bot) {
    return static_cast<int>(std::find(bots.begin(), bots.end(), bot) - bots.begin());
  };
  std::set<std::tuple<int, int, int>> seen;
  for (Shard& s : shards) {
    const int first = s.manifest.number.FirstPlayer(run.settings.players);
    const int last = s.manifest.number.LastPlayer(run.settings.players);
    for (BalancePlayer& p : s.players) {
      const int bot = botIndex(p.bot);
      // The tests run from left to right with the insertion last, so only a player within its
      // shard's range enters `seen`. A failed insertion means that the same content, bot and
      // number came before.
      if (p.content < 0 || p.content >= static_cast<int>(run.contents.size()) || bot >= static_cast<int>(bots.size()) ||
          p.number < first || p.number > last || !seen.emplace(p.content, bot, p.number).second) {
        error = s.dir + ": its player " + p.bot + " " + std::to_string(p.number) + " is not one of " +
                s.manifest.number.Name() + "'s, or is there twice";
        return false;
      }
      // The player's kept line moves along with it, so its text can still be found in the shard's
      // file. The shard's own list is not to be used after this.
      run.players.push_back(std::move(p));
    }
  }
  // Strangers and doubles are refused above, so a wrong total means that players are missing. With
  // 3 contents, 2 bots and 100 players the run has 600.
  const size_t expected = run.contents.size() * bots.size() * static_cast<size_t>(run.settings.players);
  if (run.players.size() != expected) {
    error = "the shards hold " + std::to_string(run.players.size()) + " players of the " + std::to_string(expected) +
            " the run has";
    return false;
  }
  BalanceShard::InRunOrder(run);
  return true;
}

}  // namespace

// Nothing is created before the shards have all been read and checked, so a fault in one leaves
// the output folder as it was.
int RunBalanceMerge(const BalanceMergeOptions& options, std::ostream& err) {
  auto fail = [&err](const std::string& why, int code) {
    err << "sundae balance merge: " << why << '\n';
    return code;
  };
  std::string error;
  std::vector<Shard> shards;
  // The players' lines stay in the shards' files until levels.csv is written.
  BalanceLineFiles lines;
  for (const std::string& dir : options.shards) {
    // This reference is good only until the next emplace_back, which may move the shards in
    // memory.
    Shard& s = shards.emplace_back();
    s.dir = dir;
    if (!ReadShard(s, lines, error)) return fail(dir + ": " + error, 1);
  }
  if (shards.empty()) return fail("name the shard folders to merge", 2);
  if (!OneRun(shards, error)) return fail(error, 1);

  BalanceRun run;
  // OneRun found no difference between the manifests' runs, so the first can stand for all of
  // them.
  if (!BalanceShard::FromRun(shards.front().manifest.run, run, error))
    return fail(shards.front().dir + ": " + error, 1);
  if (!Gather(shards, run, error)) return fail(error, 1);

  for (const Shard& s : shards) {
    std::error_code ec;
    // For an output folder that does not exist yet, equivalent sets `ec` and gives false, so a new
    // folder passes.
    if (fs::equivalent(s.dir, options.out, ec))
      return fail("--out: " + options.out + " is one of the shard folders; name a folder of its own", 2);
  }
  BalanceOutFolder folder;
  if (const int code = OpenBalanceOutFolder(folder, options.out, error)) return fail(error, code);
  // Has to outlive WriteBalanceFiles, which is given a folder inside it for the charts; its
  // destructor removes it on each return below.
  BalanceScratch scratch;
  if (!scratch.Make(error)) return fail(error, 1);
  // Failed players do not stop the writing; their count only decides the exit status at the end.
  const int failed = ReportBalanceFailures(run, err);
  if (!WriteBalanceFiles(run, lines, folder.path(), (scratch.path() / "charts").string(), err, error))
    return fail(error, 1);
  err << "sundae balance merge: wrote " << (fs::path(folder.path()) / "levels.csv").string()
      << ", summary.csv and report.html from " << shards.size() << " shard" << (shards.size() == 1 ? "" : "s") << '\n';
  return failed > 0 ? 1 : 0;
}

CLI::App* AddBalanceMergeCommand(CLI::App& balance) {
  // The parser fills these options and runs the callback after this function has returned, so the
  // callback holds a share of them to keep them alive.
  auto opts = std::make_shared<BalanceMergeOptions>();
  CLI::App* cmd = balance.add_subcommand(
      "merge", "Merges the shards of one balance run (--shard K/N) into its levels.csv, summary.csv and report page");
  cmd->add_option("SHARD_DIR", opts->shards, "the shards' folders")->required();
  cmd->add_option("--out", opts->out, "folder for levels.csv, summary.csv and report.html")->required();
  cmd->callback([opts]() {
    const int code = RunBalanceMerge(*opts, std::cerr);
    // The callback returns nothing, so a status other than 0 leaves as an exception that carries
    // it.
    if (code != 0) throw CLI::RuntimeError(code);
  });
  return cmd;
}

}  // namespace sundae
