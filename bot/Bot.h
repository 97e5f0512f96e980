#pragma once
// The autoplay's player: looks at the level scene between frames and acts as a player would,
// by pressing buttons by their objects and by steering with one finger. It changes the game
// only through those: it reads the level's state (whether the level is over, the order, the
// stack, the ads manager's readiness) but calls none of the rules that change it.
//
// What it does: waits while an advert covers the screen; presses the order-start button;
// during the run steers towards the order's items and away from obstacles and wrong items,
// imperfectly (it misjudges some things and moves its finger at a human pace); on the
// revive offer revives when it can (no adverts, or a video ready), else declines; on the win
// panel sometimes stops the coin-rate meter for the multiplied coins, and falls back to the
// plain coins when no reward comes; claims the new item; takes the lose panel's button.
// Every choice comes from its own random stream, so a seed replays the same games.
//
// It plays in one of three styles (BotStyle.h). Skilled is the player above. Novice plays as a
// new player would: it reads only what the camera shows (BotSight), 0.3 s after a thing comes
// into sight, drags at most one lane per 0.25 s and now and then heads for the lane beside
// the one it meant (its own random stream). Idle presses the buttons
// like the others and never steers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "bot/BotEyes.h"
#include "bot/BotFinger.h"
#include "bot/BotRandom.h"
#include "bot/BotSight.h"
#include "bot/BotStyle.h"
#include "platform/Handle.h"

namespace sundae {

class GameController;
class GameObject;
class UiController;
class World;

class Bot {
 public:
  explicit Bot(uint64_t seed, BotStyle style = BotStyle::Skilled);
  ~Bot();

  // Once before every frame.
  void Act(World& world);

 private:
  // What the bot is about to do, and from what time on.
  struct Plan {
    std::string button;
    double at = 0;
  };

  void NewLevel(World& world, const Ref<GameController>& level);
  // A button of the level interface by its object's name, if it is on screen.
  GameObject* Button(const std::string& name);
  bool Shown(const std::string& name);
  // Presses `button` once `delay` seconds have passed since the plan was made.
  void PressSoon(World& world, const std::string& button, float delay);
  bool PlanDue(World& world, const std::string& button);
  void EndScreens(World& world, GameController& level);
  void Run(World& world, GameController& level);
  float ChooseLane(float x, float z, float forwardSpeed);
  float ChooseNoviceLane(float x, float z, float forwardSpeed, double now);
  // The lane whose score is best; the first of equal ones, from the left.
  float BestLane(float x, float z, float forwardSpeed, float lateralSpeed) const;
  // Half the runner's contact box across and along the track.
  struct RunnerSize {
    float half = 0.3f;
    float halfDepth = 0.3f;
  };
  RunnerSize MeasureRunner() const;
  // How much the bot wants the runner to head for `lane` from x, with what it sees ahead.
  float Score(const RunnerSize& runner, float lane, float x, float z, float forwardSpeed, float lateralSpeed) const;
  bool AdvertShowing(World& world) const;
  bool NoAds(GameController& level) const;

  BotStyle style_;
  BotRandom random_;
  BotRandom noviceRandom_;  // the novice's misjudged lanes
  BotSight sight_;
  BotFinger finger_;
  std::unique_ptr<BotEyes> eyes_;
  Ref<GameController> level_;
  Ref<UiController> ui_;
  std::unordered_map<std::string, Ref<GameObject>> buttons_;
  Plan plan_;
  bool planned_ = false;
  // Choices of this level's end screens, made once each.
  bool reviveChosen_ = false;
  bool winChosen_ = false;
  bool multiplied_ = false;
  double multipliedAt_ = 0;
  // Steering.
  float lane_ = 0;
  double misjudgedUntil_ = 0;
  int framesToLook_ = 0;
};

}  // namespace sundae
