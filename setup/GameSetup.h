#pragma once
// Start-up shared by every command that plays: the data folder, the random seed, and the
// content loaded into the world and checked. The game does not start on faulty content.
#include <string>

#include "platform/content/ContentReport.h"
#include "setup/AppOptions.h"

namespace sundae {

class World;

class GameSetup {
 public:
  // Prepares `world`: creates the data folder, locks it for the world (LockDataFolder) and
  // hands it to the world, seeds the random generator, loads and checks the content,
  // registers its scenes and gives the outside services the ads settings
  // (settings/ads.json). On failure returns false and `error` says why; each content fault
  // has been written to the log.
  static bool Prepare(World& world, const AppOptions& options, std::string& error);

  // The content part of Prepare: loads `contentDir` into `world` and checks it as
  // `sundae content check` does (the same faults, in the same words), then reads the settings
  // the services start with (the adverts'). The world can play when the report is ok and
  // `error` is empty.
  static ContentReport LoadContent(World& world, const std::string& contentDir, std::string& error);

  // Hands the data folder's lock (LockDataFolder) from `from` to `to`, which takes over the
  // folder: a world started again on new content plays on with the same progress.
  static void HandOverDataFolder(World& from, World& to);

  // Takes the lock of `dataDir` for as long as `world` lives, then removes the temporary files
  // that a stopped save of the game left in it. False (with `error`) when another program
  // holds the lock or the folder cannot be locked at all.
  static bool LockDataFolder(World& world, const std::string& dataDir, std::string& error);

  // Why `dataDir` cannot serve as the data folder, or empty: a path so long that the game's
  // files in it would pass the system's limit, or something in the way of the folder (a file,
  // a symbolic link that leads nowhere). Looks only; makes nothing.
  static std::string UnusableDataDir(const std::string& dataDir);

  // $XDG_DATA_HOME/sundae-run, else ~/.local/share/sundae-run; empty when neither is known.
  static std::string DefaultDataDir();
};

}  // namespace sundae
