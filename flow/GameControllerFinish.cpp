// The level controller's handlers of the finish line, the result screens' buttons and the
// rewarded videos.
//
// TO BE FILLED IN with the serving, judging and result rules: each handler below is
// subscribed already and deliberately does nothing yet.
#include <string>

#include "flow/GameController.h"

namespace sundae {

void GameController::OnEnterFinishLine() {}
void GameController::OnRewardedAdLoad(const std::string&) {}
void GameController::OnWinBtnClick() {}
void GameController::OnWin2XBtnClick() {}
void GameController::OnLooseBtnClick() {}
void GameController::OnReloadBtnClick() {}
void GameController::OnClaimBtnClick() {}
void GameController::OnReviveBtnClicked() {}
void GameController::OnReviveCancelBtnClicked() {}

}  // namespace sundae
