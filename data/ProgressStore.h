#pragma once
// The progress file in a data folder, with what keeps a player's progress from being lost:
//
// - Reading. A file that reads, holding every key the game writes and no other, has loaded
//   cleanly: it is also written as the backup, kBackupSuffix beside it (replaced only by a
//   file that loaded cleanly). A file that is there but cannot be read or is damaged is kept
//   aside ("MySharedData.dat.damaged") and the backup is read in its place; without a backup
//   that reads, the record keeps its starting values. A file that reads but lacks a key the
//   game writes, holds a key the game does not know or holds a value of the wrong type is
//   used for what it holds, each such key is named in the log, and a copy is kept aside
//   before anything is saved over it (a copy already kept with the same unknown keys serves);
//   a key it lacks takes its value from the backup, where the backup holds it.
//   Values out of range come into range, one log line each.
// - Saving: DataFolderFiles::Write (whole or not at all; room made from the expendable files
//   when the disk is full).
//
// What cannot be kept aside (a folder in the file's place, a folder that refuses the rename)
// is left alone, and the run must save nothing over it (savesHeld).
#include <string>

#include "data/ProgressFields.h"

namespace sundae {

class ProgressStore {
 public:
  static constexpr const char* kBackupSuffix = ".bak";
  static std::string BackupPathIn(const std::string& folder);

  struct Loaded {
    bool savesHeld = false;  // the file's place holds what must not be saved over (said in the log)
  };
  // Reads the progress file of `folder` over `fields`, which hold the starting values.
  static Loaded Load(const std::string& folder, ProgressFields& fields);

  // Writes the progress text `text` as the progress file of `folder`; false with `error` and
  // the system's error number in `systemError` (0 for a refusal of ours).
  static bool Save(const std::string& folder, const std::string& text, std::string& error, int& systemError);
};

}  // namespace sundae
