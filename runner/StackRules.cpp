/*
 * Turns what the runner touches into calls on it: timed stops, new pieces, and sauce, powder or
 * item records. Nothing is kept here beyond the runner reference and the pause lengths, and the
 * runner must be set before any call because it is not tested.
 */
#include "runner/StackRules.h"

#include "data/IcecreamData.h"
#include "level/Gate.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "runner/Player.h"

namespace sundae {

void StackRules::Collect(Icecream& touched) const {
  const IcecreamData* record = touched.IcecreamData();
  if (!record) return;
  switch (record->Category()) {
    case IcecreamData::CATEGORY::Icecream:
      runner_->CreateIceCream(touched);
      break;
    case IcecreamData::CATEGORY::Fruit:
      runner_->CreateFruit(touched);
      break;
    default:
      break;
  }
}

// The false means this is no game over, so running resumes after the pause.
void StackRules::EnterPowderZone() const { runner_->DeActiveMovement(pauses_.powderZone, false, true); }

void StackRules::EnterSauceZone() const {
  runner_->DeActiveMovement(pauses_.sauceZone, false, true);
  // The top piece turns solid so the drops land on it.
  runner_->DeActiveLastIcecreamTrigger(false);
}

void StackRules::ExitSauceZone() const { runner_->DeActiveLastIcecreamTrigger(true); }

void StackRules::EnterMachine(ProgMechine& machine) const {
  runner_->DeActiveMovement(pauses_.machine, false, false);
  runner_->AddItem(machine.Data());
  machine.MoveDown();
}

void StackRules::PassGate(const Gate& gate) const { runner_->AddSauce(gate.Data(), true); }

void StackRules::PourSauce(const Sauce& drop) const { runner_->AddSauce(drop.Data(), false); }

bool StackRules::LandPowder(Powder& grain, Icecream* piece) const {
  // Tested before anything is recorded, so a grain that misses or hits an uncarried piece changes
  // neither.
  if (!piece || !piece->IsInFunnel) return false;
  runner_->AddPowder(grain, *piece);
  grain.AttachToIcecream(*piece, 0);
  return true;
}

}  // namespace sundae
