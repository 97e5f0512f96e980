#pragma once
// The autoplay bot's visit to the shop. It plays the shop as a player would, only by pressing
// buttons by their objects: it previews an item and waits for the preview run to end, buys a
// casual unlock when it has the coins and waits for the shuffle, takes the coin reward when a
// video is ready and waits for the reward, then presses back.
//
//   ShopBot bot(world);
//   ShopBot::OpenShop(world);                   // in the level scene, before the run starts
//   ShopVisit visit = bot.Visit([&] { world.Step(dt); });
//   std::cout << visit.ToJsonLine() << '\n';
//
// A loop that must step the world itself (a window) calls BeginVisit() and then Tick() once
// per frame, before the frame, until it returns true.
#include <functional>
#include <string>
#include <vector>

#include "bot/ShopVisit.h"
#include "platform/Handle.h"

namespace sundae {

class ShopController;
class World;

class ShopBot {
 public:
  // Safety caps, in seconds of game time, so that a shop that never answers cannot hang a run.
  static constexpr double kOpenTimeout = 2.0;
  static constexpr double kPreviewTimeout = 12.0;
  static constexpr double kShuffleTimeout = 6.0;
  static constexpr double kRewardTimeout = 12.0;
  static constexpr double kLeaveTimeout = 2.0;

  explicit ShopBot(World& world) : world_(world) {}

  // Presses the level interface's shop button (the object "ShopBtn" of the interface), which
  // asks for the shop scene. False when there is no such button to press now.
  static bool OpenShop(World& world);

  // Starts a visit: the shop scene is loaded or has been asked for.
  void BeginVisit();
  // One frame of the visit, called before the world steps. True once the visit is over: back
  // was pressed and the level scene has been asked for, or something failed (see visit()).
  bool Tick();
  const ShopVisit& visit() const { return visit_; }
  int visitCount() const { return visitCount_; }

  // BeginVisit, then Tick and `stepFrame` until the visit is over, then one more frame so the
  // level scene is loaded.
  ShopVisit Visit(const std::function<void()>& stepFrame);

 private:
  enum class Phase { Opening, Previewing, Buying, Rewarding, Leaving, Done };

  ShopController* Controller() const;
  int Coins() const;
  std::vector<std::string> OwnedNames() const;
  bool TimedOut(double limit) const;
  void Enter(Phase next);
  void Fail(const std::string& why);
  void Finish();

  void StartPreview(ShopController& shop);
  bool PreviewEnded(ShopController& shop) const;
  void StartBuying(ShopController& shop);
  void StartReward(ShopController& shop);
  void Leave(ShopController& shop);

  World& world_;
  ShopVisit visit_;
  Phase phase_ = Phase::Done;
  double phaseStart_ = 0;
  bool pressed_ = false;  // the current phase's button was pressed
  int framesInPhase_ = 0;
  int coinsAtPress_ = 0;
  int visitCount_ = 0;
  std::vector<std::string> ownedBefore_;
};

}  // namespace sundae
