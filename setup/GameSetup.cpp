#include "setup/GameSetup.h"

#include <cstdlib>
#include <filesystem>
#include <random>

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

}  // namespace

bool GameSetup::LockDataFolder(World& world, const std::string& dataDir, std::string& error) {
  // Held by the world to its very end, past the last save of its services.
  DataFolderLock& lock = world.Local<DataFolderLock>(&kLockKey);
  std::string why;
  switch (lock.Acquire(dataDir, why)) {
    case DataFolderLock::Result::Locked:
      break;
    case DataFolderLock::Result::HeldElsewhere:
      error =
          why + "; only one game at a time can play with a data folder: close the other one or pass another --data-dir";
      return false;
    case DataFolderLock::Result::NoLockFile:
    case DataFolderLock::Result::Failed:
      // A folder that cannot hold a lock still plays, as it did before there was one; it is
      // just not kept from a second game, and nothing is tidied in it.
      Log::Warning(why + "; the game plays without keeping other games out of the folder");
      return true;
  }
  // Holding the lock, no write of any other program is under way in the folder: a temporary
  // file in it was left by a run that was stopped in the middle of a save.
  for (const std::string& left : SafeFile::RemoveLeftTemporaries(dataDir))
    Log::Info("Removed " + left + ", left unfinished by an earlier run that was stopped while saving");
  return true;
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
