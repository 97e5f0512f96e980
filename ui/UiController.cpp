#include "ui/UiController.h"

#include "data/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentRequirements.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "ui/CoinRateMeter.h"
#include "ui/ScreenSteps.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(UiController)

namespace {
// The shop button leaves the level for this scene.
[[maybe_unused]] const bool kNeedsShopScene = ContentRequirements::RequireScene(Scenes::kShop, "UiController");
// Screens this wide or wider (width over height) leave out the meter's bar graphic.
constexpr float kWideScreenAspect = 0.6f;
}  // namespace

void UiController::Reflect(FieldSink& f) {
  f.Field("m_winPanel", m_winPanel);
  f.Field("m_winCoinText", m_winCoinText);
  f.Field("m_looseCoinText", m_looseCoinText);
  f.Field("m_losePanel", m_losePanel);
  f.Field("m_startPanel", m_startPanel);
  f.Field("m_winBtn", m_winBtn);
  f.Field("m_win2XBtn", m_win2XBtn);
  f.Field("m_loseBtn", m_loseBtn);
  f.Field("m_startBtn", m_startBtn);
  f.Field("m_reloadBtn", m_reloadBtn);
  f.Field("m_levelText", m_levelText);
  f.Field("m_wrongCorrectText", m_wrongCorrectText);
  f.Field("m_coinPanel", m_coinPanel);
  f.Field("m_coinText", m_coinText);
  f.Field("m_winPanelCoinRateAnimator", m_winPanelCoinRateAnimator);
  f.Field("m_winPanelCoinRateText", m_winPanelCoinRateText);
  f.Field("m_blackImg", m_blackImg);
  f.Field("m_shopBtn", m_shopBtn);
  f.Field("m_confettiShower", m_confettiShower);
  f.Field("m_newItemPanel", m_newItemPanel);
  f.Field("m_newItemiconBg", m_newItemiconBg);
  f.Field("m_newItemicon", m_newItemicon);
  f.Field("m_unlockPercentText", m_unlockPercentText);
  f.Field("m_claimBtn", m_claimBtn);
  f.Field("m_claimBtnText", m_claimBtnText);
  f.Field("m_ordersParent", m_ordersParent);
  f.Field("m_ordersParentBg", m_ordersParentBg);
  f.Field("m_orderStartBtn", m_orderStartBtn);
  f.Field("m_revivePanel", m_revivePanel);
  f.Field("m_reviveBtn", m_reviveBtn);
  f.Field("m_reviveCancelBtn", m_reviveCancelBtn);
  f.Field("m_reviveTimeText", m_reviveTimeText);
  f.Field("m_reviveRadialImg", m_reviveRadialImg);
  f.Field("m_resultPanel", m_resultPanel);
  f.Field("m_resultCorrectOrdersParent", m_resultCorrectOrdersParent);
  f.Field("m_resultWrongOrdersParent", m_resultWrongOrdersParent);
  f.Field("m_resultCorrectOrdersParentBg", m_resultCorrectOrdersParentBg);
  f.Field("m_resultWrongOrdersParentBg", m_resultWrongOrdersParentBg);
  f.Field("m_settingBtn", m_settingBtn);
  f.Field("m_settingPanel", m_settingPanel);
  f.Field("m_settingCloseBtn", m_settingCloseBtn);
  f.Field("m_levelNote", m_levelNote);
}

void UiController::Listen(const Ref<Button>& button, const char* field, void (UiController::*handler)()) {
  if (Button* b = button.Get()) {
    b->onClick.Add(this, handler);
    return;
  }
  Log::Error("UiController on \"" + gameObject()->name() + "\": " + field + " is not set; its button does nothing");
}

void UiController::Start() {
  Listen(m_winBtn, "m_winBtn", &UiController::WinBtnPressed);
  Listen(m_win2XBtn, "m_win2XBtn", &UiController::Win2XBtnPressed);
  Listen(m_loseBtn, "m_loseBtn", &UiController::LoseBtnPressed);
  Listen(m_reloadBtn, "m_reloadBtn", &UiController::ReloadBtnPressed);
  Listen(m_startBtn, "m_startBtn", &UiController::StartBtnPressed);
  Listen(m_orderStartBtn, "m_orderStartBtn", &UiController::OrderStartBtnPressed);

  screen::SetShown(m_orderStartBtn, false);
  screen::SetShown(m_ordersParent, false);
  screen::SetShown(m_ordersParentBg, false);

  Listen(m_claimBtn, "m_claimBtn", &UiController::ClaimBtnPressed);
  Listen(m_shopBtn, "m_shopBtn", &UiController::ShopBtnPressed);
  Listen(m_reviveCancelBtn, "m_reviveCancelBtn", &UiController::ReviveCancelBtnPressed);
  Listen(m_reviveBtn, "m_reviveBtn", &UiController::ReviveBtnPressed);
  Listen(m_settingBtn, "m_settingBtn", &UiController::ShowSetting);
  Listen(m_settingCloseBtn, "m_settingCloseBtn", &UiController::ShowSetting);

  // The scene lays the settings panel out open so it can be edited; the level opens with it
  // closed.
  ShowSetting();
  ApplyScreenShapeRule();
  if (Text* flash = m_wrongCorrectText.Get()) flash->SetColor(screen::kTransparentWhite);
}

void UiController::Update() { UpdateCoinRateLabel(); }

// ---------------------------------------------------------------- buttons

void UiController::WinBtnPressed() { OnWinBtnClick.Raise(); }
void UiController::Win2XBtnPressed() { OnWin2XBtnClick.Raise(); }
void UiController::LoseBtnPressed() { OnLooseBtnClick.Raise(); }
void UiController::ReloadBtnPressed() { OnReloadBtnClick.Raise(); }
void UiController::ClaimBtnPressed() { OnClaimBtnClick.Raise(); }
void UiController::ReviveCancelBtnPressed() { OnReviveCancelBtnClicked.Raise(); }
void UiController::ReviveBtnPressed() { OnReviveBtnClicked.Raise(); }

void UiController::StartBtnPressed() {
  screen::SetShown(m_startPanel, false);
  screen::SetShown(m_levelText, false);
  screen::SetShown(m_reloadBtn, true);
  OnStartBtnClick.Raise();
}

void UiController::OrderStartBtnPressed() {
  screen::SetShown(m_orderStartBtn, false);
  screen::SetShown(m_coinPanel, false);
  screen::SetShown(m_startPanel, false);
  screen::SetShown(m_levelText, false);
  screen::SetShown(m_shopBtn, false);
  screen::SetShown(m_reloadBtn, true);
  OnOrderStartBtnClick.Raise();
}

void UiController::ShopBtnPressed() { world().LoadScene(Scenes::kShop); }

void UiController::ShowSetting() {
  if (GameObject* panel = m_settingPanel.Get()) panel->SetActive(!panel->activeSelf());
}

// ---------------------------------------------------------------- coin-rate meter

void UiController::ApplyScreenShapeRule() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  if (!meter) return;
  const Screen& shape = world().Service<Screen>();
  if (shape.aspect() < kWideScreenAspect) return;
  if (auto bar = meter->gameObject()->GetComponent<Image>(); bar.Get()) bar->SetEnabled(false);
  Transform& own = meter->transform();
  if (own.childCount() > 0) own.GetChild(0)->gameObject()->SetActive(false);
}

void UiController::UpdateCoinRateLabel() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  Text* label = m_winPanelCoinRateText.Get();
  if (!meter || !label || !meter->isActiveAndEnabled()) return;
  const float t = CoinRateMeter::LoopPosition(meter->normalizedTime());
  label->SetText(screen::Digits(CoinRateMeter::ShownValue(t, m_currentEarnedCoins, meter->speed() > 0)));
}

float UiController::StopCoinRate() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  if (!meter) return 0;
  meter->SetSpeed(0);
  return CoinRateMeter::LoopPosition(meter->normalizedTime());
}

}  // namespace sundae
