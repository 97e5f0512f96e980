#pragma once
// What the runner's events do to the runner and its stack, the same in a level and in the
// shop's preview run: a touched scoop or fruit joins the stack by its record's category; a
// powder or sauce zone stops the runner for a while, and a sauce zone turns the top piece
// solid so that the drops land on it (a trigger again once the zone is left); an item machine
// stops the runner without steering, gives the top piece its item and lowers its arm onto it;
// a gate pours its sauce on every piece, a sauce drop on the top piece; a powder grain that
// lands on a carried piece gives it its powder and sticks to it.
//
// The level controller and the shop controller call these from their handlers and keep what is
// theirs: sounds, the order strip's ticks, the camera, the stations' pipes, scoring. The two
// scenes pause the runner for different times at the stations, so the pauses are parameters.
#include "platform/GameObject.h"

namespace sundae {

class Gate;
class Icecream;
class Player;
class Powder;
class ProgMechine;
class Sauce;

class StackRules {
 public:
  // How long the runner stands still at each kind of station, in seconds.
  struct Pauses {
    float powderZone = 0;
    float sauceZone = 0;
    float machine = 0;
  };

  StackRules() = default;
  StackRules(Ref<Player> runner, Pauses pauses) : runner_(std::move(runner)), pauses_(pauses) {}

  // A scoop (category Icecream) or fruit (Fruit) touched on the track joins the stack; a piece
  // of another category, or without a record, adds nothing.
  void Collect(Icecream& touched) const;
  // A powder zone: the runner stops and may still steer a little.
  void EnterPowderZone() const;
  // A sauce zone: the runner stops and may still steer a little; the top piece turns solid.
  void EnterSauceZone() const;
  void ExitSauceZone() const;
  // An item machine: the runner stops without steering, the top piece takes the machine's item
  // and the machine lowers it.
  void EnterMachine(ProgMechine& machine) const;
  // A gate pours its sauce on every piece.
  void PassGate(const Gate& gate) const;
  // A sauce drop pours on the top piece.
  void PourSauce(const Sauce& drop) const;
  // A powder grain that hit `piece`: true when the piece is carried and took the powder (the
  // grain then sticks to it); a grain on a piece lying on the track changes nothing.
  bool LandPowder(Powder& grain, Icecream* piece) const;

 private:
  Ref<Player> runner_;
  Pauses pauses_;
};

}  // namespace sundae
