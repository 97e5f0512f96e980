#include "data/ProgressStore.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "data/PlayerData.h"
#include "data/ProgressFile.h"
#include "data/ProgressJson.h"
#include "platform/DataFolderFiles.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace sundae {

namespace {

// Both are always written whole: a temporary file of their names is a stopped save of ours.
[[maybe_unused]] const bool kDeclared =
    DataFolderFiles::DeclareWritten(ProgressFile::kFileName) &&
    DataFolderFiles::DeclareWritten(std::string(ProgressFile::kFileName) + ProgressStore::kBackupSuffix);

// What one file of the progress record holds.
struct Reading {
  enum class Outcome { Missing, Unreadable, Damaged, Empty, Read } outcome = Outcome::Missing;
  std::string bytes;
  std::string problem;    // Unreadable, Damaged: "cannot be read (...)", "is damaged at offset N: ..."
  ProgressFields fields;  // Read: the fields it holds over the ones it was read over
  ProgressJson::ReadReport report;
};

Reading ReadRecord(const std::string& path, const ProgressFields& over) {
  Reading r;
  std::string error;
  switch (SafeFile::ReadAll(path, r.bytes, error, FileHandle::Links::Refuse)) {
    case SafeFile::ReadResult::Missing:
      return r;
    case SafeFile::ReadResult::Failed:
      r.outcome = Reading::Outcome::Unreadable;
      r.problem = "cannot be read (" + error + ")";
      return r;
    case SafeFile::ReadResult::Read:
      break;
  }
  const ProgressFile::Decoded stream = ProgressFile::Decode(r.bytes);
  ProgressFile::Fault fault = stream.fault;
  if (stream.ok) {
    if (stream.text.empty()) {
      r.outcome = Reading::Outcome::Empty;  // an empty text changes nothing
      return r;
    }
    r.fields = over;
    if (ProgressJson::Read(stream.text, r.fields, r.report)) {
      r.outcome = Reading::Outcome::Read;
      return r;
    }
    fault.offset = stream.textOffset + r.report.faultOffset;
    fault.what = r.report.fault;
  }
  r.outcome = Reading::Outcome::Damaged;
  r.problem = "is damaged " + fault.Describe();
  return r;
}

// Values the file can hold but the game cannot play with come into range, one log line
// each. The file itself stays as it is until the next save.
void ClampIntoRange(ProgressFields& f, const std::string& path) {
  struct Range {
    const char* key;
    int32_t* value;
    int32_t low, high;
  };
  const Range ranges[] = {
      {"m_unlockPercent", &f.unlockPercent, 0, PlayerData::kMaxUnlockPercent},
      {"m_level", &f.level, 1, std::numeric_limits<int32_t>::max()},
      {"m_coins", &f.coins, 0, std::numeric_limits<int32_t>::max()},
  };
  for (const Range& r : ranges) {
    const int32_t in = std::clamp(*r.value, r.low, r.high);
    if (in == *r.value) continue;
    Log::Warning("Progress file " + path + ": " + r.key + " " + std::to_string(*r.value) + " is out of range (" +
                 std::to_string(r.low) + " to " + std::to_string(r.high) + "); " + std::to_string(in) + " is used");
    *r.value = in;
  }
}

// "m_a", "m_b" and "m_c"
std::string QuotedList(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size(); ++i)
    out += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + ("\"" + keys[i] + "\"");
  return out;
}

std::string CopyName(const std::string& path, int i) {
  return path + ".damaged" + (i == 1 ? std::string() : "-" + std::to_string(i));
}

// A copy kept aside earlier that holds these same unknown keys with the same values: it keeps
// them already, and a run that finds them again (they are written back) makes no new one.
std::string CopyHolding(const std::string& path, const ProgressFields& fields) {
  for (int i = 1; i < 1000; ++i) {
    const Reading copy = ReadRecord(CopyName(path, i), ProgressFields{});
    if (copy.outcome == Reading::Outcome::Read && copy.fields.otherKeys == fields.otherKeys) return CopyName(path, i);
  }
  return {};
}

// The keys a record lacks take their values from the backup, where it holds them: a key's
// name damaged by a flipped bit costs what the backup kept, not the player's whole level.
// Returns the keys so filled.
std::vector<std::string> FillFromBackup(const std::string& backup, Reading& r) {
  std::vector<std::string> filled;
  if (r.report.missingKeys.empty()) return filled;
  const Reading b = ReadRecord(backup, r.fields);
  if (b.outcome != Reading::Outcome::Read) return filled;
  const std::vector<std::string>& absent = b.report.missingKeys;
  for (const std::string& key : r.report.missingKeys)
    if (std::find(absent.begin(), absent.end(), key) == absent.end() && ProgressJson::CopyKey(key, b.fields, r.fields))
      filled.push_back(key);
  return filled;
}

// A record that reads but is not what the game writes: each fault named, a copy of the file
// kept aside before the next save replaces it. False when no copy could be kept: then no
// save may replace the file.
bool ReportAndKeepCopy(const std::string& path, const Reading& r, const std::string& backup,
                       const std::vector<std::string>& filled) {
  const ProgressJson::ReadReport& report = r.report;
  std::string kept, error;
  bool already = false;
  if (report.wrongKeys.empty() && report.missingKeys.empty()) {
    kept = CopyHolding(path, r.fields);
    already = !kept.empty();
  }
  if (kept.empty()) {
    kept = SafeFile::KeepAside(path, error);
    if (!kept.empty() && !SafeFile::WriteAtomically(path, r.bytes, error, SafeFile::Over::RegularFileOnly))
      kept += " (and not written back: " + error + ")";
  }
  // Without a copy what the file holds lives only in the file: no save may replace it.
  const std::string copy =
      kept.empty() ? "the file could not be kept aside (" + error + "), so this run saves no progress over it"
      : already    ? "a copy holding them is kept as " + kept
                   : "a copy is kept as " + kept;
  const std::string file = "Progress file " + path;
  for (const std::string& wrong : report.wrongKeys)
    Log::Error(file + ": " + wrong + "; the starting value is kept for it; " + copy);
  if (const size_t n = report.missingKeys.size(); n > 0) {
    std::string used;
    if (filled.empty())
      used = n == 1 ? "its starting value is used" : "their starting values are used";
    else if (filled.size() == n)
      used = n == 1 ? "its value in the backup " + backup + " is used"
                    : "their values in the backup " + backup + " are used";
    else
      used = "the values of " + QuotedList(filled) + " in the backup " + backup +
             " are used, the starting values of the others";
    Log::Error(file + " lacks the key" + (n == 1 ? " " : "s ") + QuotedList(report.missingKeys) +
               ", which the game always writes; " + used + "; " + copy);
  }
  if (const size_t n = report.unknownKeys.size(); n > 0)
    Log::Error(file + " holds the key" + (n == 1 ? " " : "s ") + QuotedList(report.unknownKeys) +
               (n == 1 ? ", which the game does not know; it is kept and written back with every save; "
                       : ", which the game does not know; they are kept and written back with every save; ") +
               copy);
  return !kept.empty();
}

// The file that loaded cleanly becomes the backup, unless the backup holds it already.
void KeepBackup(const std::string& folder, const std::string& path, const std::string& bytes) {
  const std::string backup = ProgressStore::BackupPathIn(folder);
  std::string held, error;
  if (SafeFile::ReadAll(backup, held, error, FileHandle::Links::Refuse) == SafeFile::ReadResult::Read && held == bytes)
    return;
  if (!DataFolderFiles::Write(folder, backup, bytes, error))
    Log::Warning("Progress file " + path + ": no backup of it could be kept (" + backup + ": " + error + ")");
}

}  // namespace

std::string ProgressStore::BackupPathIn(const std::string& folder) {
  return ProgressFile::PathIn(folder) + kBackupSuffix;
}

ProgressStore::Loaded ProgressStore::Load(const std::string& folder, ProgressFields& fields) {
  Loaded loaded;
  const std::string path = ProgressFile::PathIn(folder);
  Reading r = ReadRecord(path, fields);
  switch (r.outcome) {
    case Reading::Outcome::Missing:  // the normal first run
    case Reading::Outcome::Empty:
      return loaded;
    case Reading::Outcome::Read: {
      const std::string backup = BackupPathIn(folder);
      const std::vector<std::string> filled = FillFromBackup(backup, r);
      ClampIntoRange(r.fields, path);
      fields = r.fields;
      if (r.report.clean())
        KeepBackup(folder, path, r.bytes);
      else
        loaded.savesHeld = !ReportAndKeepCopy(path, r, backup, filled);
      return loaded;
    }
    case Reading::Outcome::Unreadable:
    case Reading::Outcome::Damaged:
      break;
  }
  // Whatever the file holds may be the player's progress: it is moved aside, or, when it
  // cannot be (a folder, a folder that refuses the rename), left alone with no save over it
  // in this run. Then the backup stands in for it.
  std::string why;
  const std::string kept = SafeFile::KeepAside(path, why);
  loaded.savesHeld = kept.empty();
  const std::string backup = BackupPathIn(folder);
  Reading b = ReadRecord(backup, fields);
  std::string instead;
  if (b.outcome == Reading::Outcome::Read) {
    ClampIntoRange(b.fields, backup);
    fields = b.fields;
    instead = "the backup " + backup + " is used instead (level " + std::to_string(fields.level) + ", " +
              std::to_string(fields.coins) + " coins)";
  } else {
    instead = "the progress record keeps its starting values";
    if (b.outcome != Reading::Outcome::Missing) instead += " (the backup " + backup + " " + b.problem + ")";
  }
  Log::Error("Progress file " + path + " " + r.problem + "; " +
             (kept.empty() ? "it could not be kept aside (" + why + "), so this run saves no progress over it"
                           : "kept as " + kept) +
             "; " + instead);
  return loaded;
}

bool ProgressStore::Save(const std::string& folder, const std::string& text, std::string& error, int& systemError) {
  return DataFolderFiles::Write(folder, ProgressFile::PathIn(folder), ProgressFile::Encode(text), error, &systemError);
}

}  // namespace sundae
