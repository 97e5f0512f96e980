#include "setup/GameSetup.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/DataFolderFiles.h"
#include "platform/DataFolderLock.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/World.h"
#include "platform/content/ContentLoader.h"
#include "platform/services/AdsSettingsFile.h"
#include "platform/services/OutsideServices.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

constexpr char kLockKey = 0;  // its address keys the world's lock

std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return "a file";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "something unknown";
  }
}

}  // namespace

bool GameSetup::LockDataFolder(World& world, const std::string& dataDir, std::string& error) {
  // Held by the world to its very end, past the last save of its services.
  DataFolderLock& lock = world.Local<DataFolderLock>(&kLockKey);
  std::string why, warning;
  switch (lock.Acquire(dataDir, why, DataFolderLock::Note::Write, &warning)) {
    case DataFolderLock::Result::Locked:
      break;
    case DataFolderLock::Result::HeldElsewhere:
      error =
          why + "; only one game at a time can play with a data folder: close the other one or pass another --data-dir";
      return false;
    case DataFolderLock::Result::Failed:
      // Without the lock a second game could save over this one's progress, or this one over
      // the other's: no game plays unguarded.
      error = why + "; the game does not play with a folder it cannot keep other games out of: pass another --data-dir";
      return false;
  }
  if (!warning.empty()) Log::Warning(warning);
  // Holding the lock, no write of any other program is under way in the folder: a temporary
  // file of the game's in it was left by a run that was stopped in the middle of a save.
  for (const std::string& left : SafeFile::RemoveLeftTemporaries(dataDir, DataFolderFiles::Written()))
    Log::Info("Removed " + left + ", left unfinished by an earlier run that was stopped while saving");
  return true;
}

std::string GameSetup::UnusableDataDir(const std::string& dataDir) {
  // The longest name the game gives a file in the folder, with room to spare: a temporary
  // file of a save beside its backup ("MySharedData.dat.bak.tmp-XXXXXX"), a copy kept aside
  // ("MySharedData.dat.damaged-999"), a screenshot in its own folder.
  constexpr size_t kLongestFileName = 64;
  if (dataDir.size() + 1 + kLongestFileName >= PATH_MAX)
    return "its path is " + std::to_string(dataDir.size()) + " bytes long, and the game's files in it would pass the " +
           "system's limit of " + std::to_string(PATH_MAX - 1) + " bytes for a path; pass a shorter --data-dir";
  // The first part of the path that is there but is no folder, and so cannot hold one.
  fs::path walked;
  for (const fs::path& part : fs::path(dataDir)) {
    walked /= part;
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(walked, ec);
    if (ec || !fs::exists(own)) return {};  // from here on the folders are made
    const fs::file_status target = fs::status(walked, ec);
    if (fs::is_directory(target)) continue;
    if (fs::is_symlink(own)) {
      const fs::path to = fs::read_symlink(walked, ec);
      return walked.string() + " is a symbolic link to " + (ec ? std::string("somewhere") : to.string()) +
             (fs::exists(target) ? ", which is not a folder" : ", which leads nowhere");
    }
    return walked.string() + " is " + KindOf(target.type()) + ", not a folder";
  }
  return {};
}

std::string GameSetup::DefaultDataDir() {
  // Relative values of these variables are not valid and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "sundae-run").string();
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".local" / "share" / "sundae-run").string();
  return "";
}

bool GameSetup::Prepare(World& world, const AppOptions& options, std::string& error) {
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (dataDir.empty()) {
    error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
    return false;
  }
  if (std::string unusable = UnusableDataDir(dataDir); !unusable.empty()) {
    error = "cannot use the data folder " + dataDir + ": " + unusable;
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    error = "cannot create the data folder " + dataDir + (ec ? ": " + ec.message() : "");
    return false;
  }
  if (!LockDataFolder(world, dataDir, error)) return false;
  world.SetDataDir(dataDir);

  const uint64_t seed =
      options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  world.random().Seed(seed);

  const ContentReport report = LoadContent(world, options.contentDir, error);
  if (!report.ok()) {
    for (const ContentFault& f : report.faults()) Log::Error(f.ToString());
    error = "the content in " + options.contentDir + " has " + std::to_string(report.faults().size()) +
            " fault(s), listed above; the game does not start until `sundae content check` passes";
    return false;
  }
  return error.empty();
}

}  // namespace sundae

namespace sundae {

ContentReport GameSetup::LoadContent(World& world, const std::string& contentDir, std::string& error) {
  ContentReport report = ContentLoader::Load(world, contentDir);
  ContentLoader::CheckRequirements(world, contentDir, report);
  error.clear();
  // The ads settings, read here once for every way of playing (window, page, bots, balance):
  // a broken file stops the start with the error that names the file and the setting.
  if (report.ok())
    error = world.Service<OutsideServices>().LoadSettingsFile(contentDir + "/" + AdsSettingsFile::kRelativePath);
  return report;
}

void GameSetup::HandOverDataFolder(World& from, World& to) {
  std::swap(from.Local<DataFolderLock>(&kLockKey), to.Local<DataFolderLock>(&kLockKey));
  to.SetDataDir(from.dataDir());
}

}  // namespace sundae
