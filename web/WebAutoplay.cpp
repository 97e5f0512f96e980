/*
 * Follows one level at a time through a watch that BeforeStep creates and feeds and AfterStep
 * counts, reports and drops, so the two must be called in turn around each world step.
 */
#include "web/WebAutoplay.h"

#include "bot/AutoplayLevelWatch.h"
#include "bot/AutoplayTally.h"
#include "flow/GameController.h"
#include "platform/World.h"

namespace sundae {

WebAutoplay::WebAutoplay(World& world, int levels, uint64_t frameCap)
    : world_(world), levels_(levels), frameCap_(frameCap) {
  world_.Service<AutoplayTally>();  // counts from the first frame on
}

// Defined here because the header only forward-declares AutoplayLevelWatch, and unique_ptr needs
// the complete type to delete it.
WebAutoplay::~WebAutoplay() = default;

void WebAutoplay::BeforeStep() {
  if (!running()) return;
  if (!watch_) {
    Ref<GameController> level = world_.FindObjectOfType<GameController>();
    if (!level) {
      error_ = "the level scene has no level controller";
      return;
    }
    watch_ = std::make_unique<AutoplayLevelWatch>(world_, level);
  }
  watch_->Observe();
}

std::optional<std::string> WebAutoplay::AfterStep() {
  if (!running() || !watch_) return std::nullopt;
  watch_->CountFrame();
  if (watch_->Finished()) {
    AutoplayReport report = watch_->Report(world_);
    report.Take(world_.Service<AutoplayTally>().Take());
    std::string line = report.ToJsonLine();
    watch_.reset();
    ++finished_;
    return line;
  }
  // Tested after Finished(), so a level that ends exactly on the cap frame still gives its line.
  if (watch_->frames() >= frameCap_) {
    const AutoplayReport r = watch_->Report(world_);
    // finished_ counts completed levels only: with 2 done, the stuck one is named level 3 of this
    // run.
    error_ = "level " + std::to_string(r.level) + " (level " + std::to_string(finished_ + 1) +
             " of this run) did not finish within " + std::to_string(frameCap_) + " frames; the game is stuck";
  }
  return std::nullopt;
}

}  // namespace sundae
