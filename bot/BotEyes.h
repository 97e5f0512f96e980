#pragma once
// What the autoplay bot sees of the track ahead: every piece still lying in a holder, every
// station, every obstacle, each with where it stands across the track and how much the bot
// wants to run through it. It judges by what a player sees: a piece or station showing one of
// the order's items is wanted, anything else in a holder is not, a bad scoop and an obstacle
// even less. Like a player it sometimes misjudges a thing, and then keeps to that judgement.
#include <unordered_map>
#include <vector>

#include "bot/BotRandom.h"
#include "data/IData.h"

namespace sundae {

class BotSight;
class GameObject;
class World;

class BotEyes {
 public:
  // How much the bot wants things: an order's item, one of its stations, anything else in a
  // holder, a bad scoop, an obstacle.
  static constexpr float kWanted = 1.0f;
  static constexpr float kWantedStation = 1.5f;
  static constexpr float kUnwanted = -0.8f;
  static constexpr float kBad = -2.0f;
  static constexpr float kObstacle = -6.0f;

  struct Thing {
    float x = 0;          // world x of the middle of its contact box
    float halfWidth = 0;  // half the box's width across the track
    float z = 0;
    float halfDepth = 0;  // half the box's depth along the track
    float value = 0;      // above 0 wanted, below 0 to be avoided
  };

  BotEyes(BotRandom& random, float skill) : random_(random), skill_(skill) {}

  // Looks again at everything on the track; `order` is the level's order. With a sight, only
  // at what it sees (a new player's eyes).
  void Look(World& world, const DataList& order, BotSight* sight = nullptr);
  const std::vector<Thing>& things() const { return things_; }

 private:
  void Add(GameObject& obj, float value);
  template <class Station>
  void AddStations(World& world, const DataList& order, float wanted);
  float Judged(const GameObject& obj, float value);

  BotRandom& random_;
  float skill_;  // the chance of judging a thing right
  BotSight* sight_ = nullptr;
  std::vector<Thing> things_;
  std::unordered_map<const void*, float> judgement_;  // per thing, once
};

}  // namespace sundae
