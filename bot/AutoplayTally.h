#pragma once
// What a stretch of the autoplay cost and brought between two printed lines: the seconds of
// play on the real clock (adverts included), the full-screen adverts that came on screen by
// kind, and the coins the balance gained and lost. A world service, so it sees every frame
// however the frame was stepped (a level, a shop visit, a wait for an advert).
//
//   world.Service<AutoplayTally>();                    // before the first frame
//   ... frames ...
//   AutoplaySpan span = world.Service<AutoplayTally>().Take();  // and the next span begins
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/World.h"

namespace sundae {

class DataManager;

struct AutoplaySpan {
  double seconds = 0;
  // "interstitial", or the placement name of a rewarded video ("x2_coin_endlevel", ...).
  std::map<std::string, int> adverts;
  // When each of those adverts came on screen, by kind, in seconds of play since the tally
  // began (the same clock as `seconds`): for a player's first run, the player's play time.
  std::map<std::string, std::vector<double>> advertsAt;
  int coinsGained = 0;
  int coinsSpent = 0;
};

class AutoplayTally : public WorldService {
 public:
  explicit AutoplayTally(World& world)
      : world_(world), start_(world.unscaledTime()), spanStart_(world.unscaledTime()) {}

  void OnPhase(FramePhase phase, float dt) override;
  AutoplaySpan Take();

 private:
  void LookAtAdvert();
  void LookAtCoins();

  World& world_;
  AutoplaySpan span_;
  double start_ = 0;  // the tally's first moment: play time counts from here
  double spanStart_ = 0;
  std::optional<double> advertShownAt_;  // the advert on screen, told apart by its show time
  Ref<DataManager> manager_;             // outlives the level scene, so it is found once
  std::optional<int> coins_;             // the balance last seen, once the progress has loaded
};

}  // namespace sundae
