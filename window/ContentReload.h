#pragma once
// The designer's loop in the window (`sundae --watch`): content files are changed on disk and
// the running game follows.
//
// Once the changed files have settled (a frame without further changes), the whole content
// folder is checked as `sundae content check` does, by starting a world of its own on it:
// - the check fails: the game plays on with the content it has, and the checker's lines (file,
//   object, field) are kept for the window to show until a change passes;
// - it passes and a changed file is one the running scene uses (ContentUse): the new world
//   takes over. The level being played comes back on the new content with the same level,
//   order, customer and track (the replay path); another scene (the shop) opens again, its
//   data loaded by a level first, as in a run;
// - it passes and the running scene uses none of the changed files: nothing restarts, and the
//   new content takes over at the next scene load, in the scene just loaded.
// The run's values go with it (RunCarry), the progress as last saved; the data folder's lock is
// handed over.
//
// Knows nothing of the window: WindowGame makes the worlds, takes over the one handed back and
// shows the faults.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/ContentFolderWatch.h"
#include "platform/content/ContentReport.h"

namespace sundae {

class World;

class ContentReload {
 public:
  // Starts a world on the content folder as the game's start does, all but the data folder's
  // lock; `report` says what the check found (the world is only used when it is ok).
  using WorldMaker = std::function<std::unique_ptr<World>(ContentReport& report)>;

  // Frames a scene behind a level (the shop) may wait for the level's data to load.
  static constexpr int kDataWaitFrames = 600;

  ContentReload(std::string contentDir, std::string levelScene, WorldMaker make,
                ContentFolderWatch::Mode mode = ContentFolderWatch::Mode::Notify);

  // Once per frame, before `running` steps: a world that takes over from `running` now (its
  // scene loaded, the run carried over, the data folder handed over), or null.
  std::unique_ptr<World> Poll(World& running);

  // The checker's lines while the content on disk does not pass; empty otherwise.
  const std::vector<std::string>& faults() const { return faults_; }
  // Checks run and worlds handed over so far.
  int checks() const { return checks_; }
  int restarts() const { return restarts_; }
  ContentFolderWatch::Mode mode() const { return watch_.mode(); }

 private:
  // Starts a world on the folder as it is now; null, with the faults kept, when it fails the check.
  std::unique_ptr<World> Check();
  // After `changed_` settled: the new world when it should take over.
  std::unique_ptr<World> CheckChanges(World& running);
  std::unique_ptr<World> TakeOver(World& running, std::unique_ptr<World> next, bool replay);

  std::string levelScene_;
  WorldMaker make_;
  ContentFolderWatch watch_;
  std::set<std::string> settling_;  // changes seen in the last frames, still coming in
  std::set<std::string> changed_;   // changes since the running world's content was loaded
  bool stale_ = false;              // changed_ passed the check, but the running scene does not use it
  int staleScene_ = -1;             // the running world's scene at that check
  std::vector<std::string> faults_;
  int checks_ = 0;
  int restarts_ = 0;
};

}  // namespace sundae
