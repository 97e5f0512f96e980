#pragma once
// The players of one content folder of a balance run, kept so that a later `--compare` with
// the same folder unchanged takes them instead of playing them again: a comparison in a
// designer's loop then costs only the side that changed.
//
// An entry is keyed by the SHA-256 of what decides the games: the program's and the content
// folder's fingerprints (Fingerprint) and the run's settings (players, levels, shop visits,
// seed, bots, advert fill). The same key means the same games, since a run plays the same
// games for the same program, content and settings. Only complete sides are kept (every
// player finished without a fault).
//
// The entries live in $XDG_CACHE_HOME/sundae-run/balance (or ~/.cache/sundae-run/balance;
// `--cache DIR` picks another folder), one file each, <key>.jsonl: the key's own text, then one
// line per player as a shard writes them. The entries used last are kept, at most kMaxEntries
// of them and kMaxBytes in all.
#include <cstdint>
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"

namespace sundae {

struct BalanceRun;
class BalanceLineFiles;
class PlayerLines;

class BalanceCache {
 public:
  static constexpr size_t kMaxEntries = 16;
  static constexpr uintmax_t kMaxBytes = uintmax_t{512} << 20;

  // The default folder, or empty when neither XDG_CACHE_HOME nor HOME is set.
  static std::string DefaultFolder();

  explicit BalanceCache(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

  // The players of content folder `content`, as an earlier run with the same key played them;
  // their lines go to `lines`' spool. False when there is no such entry, or (with `note` saying
  // why) one that cannot be used.
  bool Take(const BalanceRun& run, int content, BalanceLineFiles& lines, std::vector<BalancePlayer>& players,
            std::string& note) const;
  // Keeps the players of content folder `content`, their lines read from `lines`; false with
  // `error` when it cannot.
  bool Keep(const BalanceRun& run, PlayerLines& lines, int content, std::string& error) const;

 private:
  std::string PathOf(const std::string& key) const;
  void Prune() const;

  std::string folder_;
};

}  // namespace sundae
