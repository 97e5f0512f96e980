// The level controller's handlers of what the runner collects and of what lands on its
// stack, and the order checks.
//
// TO BE FILLED IN with the collection rules: each handler below is subscribed already and
// deliberately does nothing yet.
#include "flow/GameController.h"

namespace sundae {

void GameController::OnGetIcecream(Icecream&) {}
void GameController::OnIcecreamSpawn(Icecream&) {}
void GameController::OnEnterPit(Pit&) {}
void GameController::OnExitPit() {}
void GameController::OnEnterPowerZone(PowderGenerator&) {}
void GameController::OnExitPowerZone(PowderGenerator&) {}
void GameController::OnEnterSauceZone(SauceGenerator&) {}
void GameController::OnExitSauceZone() {}
void GameController::OnEnterProgMechine(ProgMechine&) {}
void GameController::OnEnterGate(Gate&) {}
void GameController::OnPouringSauce(Sauce&) {}
void GameController::OnPouringPowder(Powder&, Icecream*) {}
void GameController::OnObsHit() {}
void GameController::OnHolderSpawn(Holder&) {}

}  // namespace sundae
