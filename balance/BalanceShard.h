#pragma once
// A balance run cut into shards that any scheduler can run: shard K of N plays a fixed part of
// the players (a block of player numbers, for every bot and content folder), so whoever runs a
// shard plays the same players with the same seeds. A shard's folder holds:
//
//   players.jsonl   one line per player: who played (content, bot, number, seed), whether it
//                   finished or why not, and every autoplay line it printed, as read
//   manifest.json   the run the shard belongs to (the program's and each content folder's
//                   fingerprint and catalog, the settings), which shard it is, whether it played
//                   to its end, and players.jsonl's count and fingerprint. Written last: a shard
//                   without one did not finish.
//
// Merged, the shards' players make the same run as one machine's, in the same order, and so
// the same files.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"

namespace sundae {

struct BalanceRun;
struct BalanceSettings;

struct ShardNumber {
  int index = 0;  // from 0, as a Slurm array's task ids count
  int count = 1;

  // "K/N" with 0 <= K < N. False, with `error` saying why, for anything else.
  static bool Parse(const std::string& text, ShardNumber& out, std::string& error);
  // The shard's block of player numbers among `players` (1 to players): first and last.
  int FirstPlayer(int players) const { return static_cast<int>(static_cast<long long>(players) * index / count) + 1; }
  int LastPlayer(int players) const { return static_cast<int>(static_cast<long long>(players) * (index + 1) / count); }
  std::string Name() const { return "shard " + std::to_string(index) + " of " + std::to_string(count); }
};

// What a shard's manifest says. (The JSON member makes tidy suspect the implicit moves of
// throwing; its moves do not.)
struct ShardManifest {         // NOLINT(bugprone-exception-escape)
  nlohmann::ordered_json run;  // the same for every shard of one run
  ShardNumber number;
  bool complete = false;
  int players = 0;
  std::string playersDigest;
};

class BalanceShard {
 public:
  static constexpr const char* kManifestName = "manifest.json";
  static constexpr const char* kPlayersName = "players.jsonl";

  // The settings that decide a run's games, added to `into` (a shard's run, a cache entry's key).
  static void PutGameSettings(const BalanceSettings& settings, nlohmann::ordered_json& into);
  // The run a shard of `run` belongs to: its program, content folders and settings.
  static nlohmann::ordered_json RunOf(const BalanceRun& run);
  // Fills `run`'s settings and content folders from RunOf's value. False with `error` when it
  // is not one.
  static bool FromRun(const nlohmann::ordered_json& value, BalanceRun& run, std::string& error);

  // A player's line of players.jsonl (without the line break), with `lines`, the autoplay lines
  // it printed as read (each level's followed by its shop visit's).
  static std::string PlayerLine(const BalancePlayer& player, nlohmann::ordered_json lines);
  static std::string ManifestText(const BalanceRun& run, const ShardNumber& number, size_t players,
                                  const std::string& playersDigest);

  // False, with `error` naming the fault, for a value that is not a manifest or a player line.
  static bool ReadManifest(const nlohmann::ordered_json& value, ShardManifest& out, std::string& error);
  static bool ReadPlayer(const nlohmann::ordered_json& value, BalancePlayer& out, std::string& error);

  // Puts players gathered from pieces (shards, the cache) in the order one run lists them: by
  // content folder, then bot (in the run's order), then number.
  static void InRunOrder(BalanceRun& run);

  // Where two runs first differ ("settings.seed: 7 and 8"), or empty when they do not.
  static std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
};

}  // namespace sundae
