#pragma once
// Follows one level of the autoplay from its scene's load to the next load and gathers what
// the level's report says: the level and its order and track as it opened, the judgement
// and coins as the level controller last showed them, the progress as the level left it.
#include <cstdint>
#include <optional>

#include "bot/AutoplayReport.h"
#include "data/IData.h"
#include "platform/Handle.h"

namespace sundae {

class GameController;
class World;

class AutoplayLevelWatch {
 public:
  // Watches the level of this controller in `world`.
  AutoplayLevelWatch(World& world, Ref<GameController> controller);
  ~AutoplayLevelWatch();
  AutoplayLevelWatch(const AutoplayLevelWatch&) = delete;
  AutoplayLevelWatch& operator=(const AutoplayLevelWatch&) = delete;

  // Before every frame of the level: notes what the level shows now. The watch also takes a
  // last look as the controller's object leaves the world, since a level can pay its coins
  // and be loaded again within one frame.
  void Observe();
  void CountFrame() { ++report_.frames; }
  uint64_t frames() const { return report_.frames; }
  // The level's scene has been loaded again: the level is over.
  bool Finished() const { return !controller_; }
  // The report, completed with the progress as the level left it.
  AutoplayReport Report(World& world) const;

 private:
  class LastLook;
  void Note(GameController& gc);

  World& world_;
  Ref<GameController> controller_;
  bool opened_ = false;              // the level's order and track are known
  std::optional<double> pressedAt_;  // game time of the order-start press
  DataList unlockedAtStart_;
  AutoplayReport report_;
};

}  // namespace sundae
