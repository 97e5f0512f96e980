#include "window/ContentReload.h"

#include <algorithm>

#include "data/RunCarry.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/ContentUse.h"
#include "setup/GameSetup.h"

namespace sundae {

namespace {

std::string Listed(const std::set<std::string>& files) {
  std::string text;
  for (const std::string& f : files) text += (text.empty() ? "" : ", ") + f;
  return text;
}

}  // namespace

ContentReload::ContentReload(std::string contentDir, std::string levelScene, WorldMaker make,
                             ContentFolderWatch::Mode mode)
    : levelScene_(std::move(levelScene)), make_(std::move(make)), watch_(std::move(contentDir), mode) {
  Log::Info(std::string("Content: watching ") + watch_.root() +
            (watch_.mode() == ContentFolderWatch::Mode::Notify ? " (inotify)" : " (polling)"));
}

std::unique_ptr<World> ContentReload::Poll(World& running) {
  LogScope scope(running.log());
  const std::vector<std::string> now = watch_.Changes();
  if (!now.empty()) {
    settling_.insert(now.begin(), now.end());
    return nullptr;  // an editor may still be writing the next file
  }
  if (!settling_.empty()) {
    changed_.insert(settling_.begin(), settling_.end());
    settling_.clear();
    return CheckChanges(running);
  }
  if (stale_ && running.activeSceneId() != staleScene_) {
    // The scene the changes were kept for is gone: the scene just loaded starts on them.
    std::unique_ptr<World> next = Check();
    return next ? TakeOver(running, std::move(next), false) : nullptr;
  }
  return nullptr;
}

std::unique_ptr<World> ContentReload::Check() {
  ContentReport report;
  std::unique_ptr<World> next = make_(report);
  ++checks_;
  faults_.clear();
  if (next && report.ok()) return next;
  for (const ContentFault& f : report.faults()) faults_.push_back(f.ToString());
  if (faults_.empty()) faults_.push_back("the content folder could not be loaded");
  Log::Error("Content: " + std::to_string(faults_.size()) +
             " fault(s) after the change; the game plays on with the content it has:");
  for (const std::string& line : faults_) Log::Error(line);
  return nullptr;
}

std::unique_ptr<World> ContentReload::CheckChanges(World& running) {
  std::unique_ptr<World> next = Check();
  if (!next) return nullptr;
  const ContentUse* use = running.FindService<ContentUse>();
  const std::set<std::string> used = use ? use->FilesInUse() : std::set<std::string>();
  const bool matters = !use || std::any_of(changed_.begin(), changed_.end(), [&](const std::string& f) {
    return ContentUse::ShapesTheWholeRun(f) || used.count(f) > 0;
  });
  if (!matters) {
    Log::Info("Content: " + Listed(changed_) + " changed; the running scene uses none of it, so it comes with the " +
              "next scene");
    stale_ = true;
    staleScene_ = running.activeSceneId();
    return nullptr;
  }
  Log::Info("Content: " + Listed(changed_) + " changed; the scene starts again on it");
  return TakeOver(running, std::move(next), true);
}

std::unique_ptr<World> ContentReload::TakeOver(World& running, std::unique_ptr<World> next, bool replay) {
  changed_.clear();
  stale_ = false;
  // A scene the new content no longer has gives way to the level.
  const std::string scene = next->HasScene(running.activeSceneName()) ? running.activeSceneName() : levelScene_;
  // Only a level whose data has loaded has a level to play again.
  const bool inLevel = scene == levelScene_;
  RunCarry carry = RunCarry::Take(running);
  if (replay && inLevel && RunCarry::DataLoaded(running)) carry.replay = true;
  GameSetup::HandOverDataFolder(running, *next);

  if (!inLevel && carry.found && next->HasScene(levelScene_)) {
    // A scene behind the level (the shop) reads the progress and catalogs that a level loads
    // first: a level loads them, without an advert, then that scene opens with the run's values.
    RunCarry warmUp = carry;
    warmUp.levelFinishedCount = 0;
    next->LoadSceneImmediately(levelScene_);
    warmUp.Give(*next);
    for (int i = 0; i < kDataWaitFrames && !RunCarry::DataLoaded(*next); ++i) next->Step(World::kFrameStep);
    carry.Give(*next);
    next->LoadScene(scene);
    next->Step(World::kFrameStep);  // the load happens at the end of the frame
  } else {
    next->LoadSceneImmediately(scene);
    carry.Give(*next);
  }
  ++restarts_;
  LogScope scope(next->log());
  Log::Info("Content: " + next->activeSceneName() + " started again on the changed content (reload " +
            std::to_string(restarts_) + ")");
  return next;
}

}  // namespace sundae
