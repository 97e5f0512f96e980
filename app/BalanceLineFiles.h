#pragma once
// Where a balance command keeps its players' lines (PlayerLines): each player's line, as a
// shard's players.jsonl holds it, in a file. A run on this machine spools each player's line to
// its scratch folder as the player ends (and the lines it takes from the cache); a merge reads
// the shards' players.jsonl where they are. A file read where it is must stay the file its
// lines were first read from (the same file, size and time of change): a shard run again in the
// middle of a merge makes the merge fail rather than mix two runs.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "balance/PlayerLines.h"
#include "platform/FileHandle.h"

namespace sundae {

struct BalancePlayer;

class BalanceLineFiles : public PlayerLines {
 public:
  // Starts the spool: a new file in `folder`. False, with `error` saying why, when it cannot.
  bool MakeSpool(const std::string& folder, std::string& error);
  // Adds `text` (one player's line, without the line break) to the spool as `player`'s.
  bool Spool(BalancePlayer& player, std::string_view text, std::string& error);
  // A file of players' lines, open as `file` while its lines are first read: its number for
  // KeptLine::file.
  int Add(const std::string& path, const FileHandle& file);

  bool Read(const BalancePlayer& player, std::string& text, std::string& error) override;

 private:
  struct File {
    std::string path;
    struct stat seen {};  // as it was first read
  };
  // Makes `handle_` the file's; false, with `error` saying why, when it is not the file it was.
  bool Open(int file, std::string& error);

  std::vector<File> files_;
  int spool_ = -1;
  FileHandle spoolHandle_;
  uint64_t spoolSize_ = 0;
  int open_ = -1;  // the file `handle_` has open
  FileHandle handle_;
};

}  // namespace sundae
