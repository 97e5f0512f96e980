/*
 * Wires up the level's buttons, sets the screen's opening state and keeps the coin-rate label in
 * step with its animator. Start binds each row of the button table to Press, which runs the row's
 * optional local step and then raises its event; the shop and settings buttons are handled here
 * and raise none. Update then reads the meter every frame and combines its position with the
 * earned coins that ShowResult stores on a win.
 */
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

// Each row ties a scene field's name to its member, its event and an optional first step, so
// Reflect and Start cannot disagree about these buttons. A null last entry means the press goes
// straight to the event.
const UiController::EventButton UiController::kEventButtons[] = {
    {"m_winBtn", &UiController::m_winBtn, &UiController::OnWinBtnClick, nullptr},
    {"m_win2XBtn", &UiController::m_win2XBtn, &UiController::OnWin2XBtnClick, nullptr},
    {"m_loseBtn", &UiController::m_loseBtn, &UiController::OnLooseBtnClick, nullptr},
    {"m_startBtn", &UiController::m_startBtn, &UiController::OnStartBtnClick, &UiController::HideStartScreen},
    {"m_reloadBtn", &UiController::m_reloadBtn, &UiController::OnReloadBtnClick, nullptr},
    {"m_claimBtn", &UiController::m_claimBtn, &UiController::OnClaimBtnClick, nullptr},
    {"m_orderStartBtn", &UiController::m_orderStartBtn, &UiController::OnOrderStartBtnClick,
     &UiController::HideForTheOrder},
    {"m_reviveBtn", &UiController::m_reviveBtn, &UiController::OnReviveBtnClicked, nullptr},
    {"m_reviveCancelBtn", &UiController::m_reviveCancelBtn, &UiController::OnReviveCancelBtnClicked, nullptr},
};

void UiController::Reflect(FieldSink& f) {
  // The table supplies these fields, so the list below holds just the ones without a row; a button
  // added to the table must not be repeated there.
  for (const EventButton& b : kEventButtons) f.Field(b.field, this->*b.button);
  f.Field("m_winPanel", m_winPanel);
  f.Field("m_winCoinText", m_winCoinText);
  f.Field("m_looseCoinText", m_looseCoinText);
  f.Field("m_losePanel", m_losePanel);
  f.Field("m_startPanel", m_startPanel);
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
  f.Field("m_claimBtnText", m_claimBtnText);
  f.Field("m_ordersParent", m_ordersParent);
  f.Field("m_ordersParentBg", m_ordersParentBg);
  f.Field("m_revivePanel", m_revivePanel);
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
  f.Field("m_win2xLook", m_win2xLook);
  f.Field("m_reviveLook", m_reviveLook);
}

// An empty field costs that one button: the error names the object and the field, and Start
// carries on with the rest.
void UiController::Listen(const Ref<Button>& button, const char* field, std::function<void()> handler) {
  if (Button* b = button.Get()) {
    b->onClick.Add(this, std::move(handler));
    return;
  }
  Log::Error("UiController on \"" + gameObject()->name() + "\": " + field + " is not set; its button does nothing");
}

void UiController::Start() {
  // The handler may keep a reference to its row because the table is static and outlives the
  // component.
  for (const EventButton& b : kEventButtons) Listen(this->*b.button, b.field, [this, &b] { Press(b); });
  Listen(m_shopBtn, "m_shopBtn", [this] { ShopBtnPressed(); });
  Listen(m_settingBtn, "m_settingBtn", [this] { ShowSetting(); });
  Listen(m_settingCloseBtn, "m_settingCloseBtn", [this] { ShowSetting(); });

  // Hidden until ShowCustomerOrder brings up the order-start button and ShowOrder the strip with
  // its background.
  screen::SetShown(m_orderStartBtn, false);
  screen::SetShown(m_ordersParent, false);
  screen::SetShown(m_ordersParentBg, false);

  // The scene lays the settings panel out open so it can be edited; the level opens with it
  // closed.
  ShowSetting();
  ApplyScreenShapeRule();
  // The flash label is hidden by its alpha, not by deactivating it. ShowWrongCorrectText relies on
  // this: it sets a colour but never activates the object.
  if (Text* flash = m_wrongCorrectText.Get()) flash->SetColor(screen::kTransparentWhite);
}

void UiController::Update() { UpdateCoinRateLabel(); }

// ---------------------------------------------------------------- buttons

void UiController::Press(const EventButton& button) {
  // The local step comes before the event, so listeners find the screen already changed and
  // whatever they show or hide has the last word.
  if (button.before) (this->*button.before)();
  (this->*button.event).Raise();
}

void UiController::HideStartScreen() {
  screen::SetShown(m_startPanel, false);
  screen::SetShown(m_levelText, false);
  screen::SetShown(m_reloadBtn, true);
}

// Goes further than HideStartScreen: the coin panel, the shop button and the pressed button itself
// disappear too.
void UiController::HideForTheOrder() {
  screen::SetShown(m_orderStartBtn, false);
  screen::SetShown(m_coinPanel, false);
  screen::SetShown(m_startPanel, false);
  screen::SetShown(m_levelText, false);
  screen::SetShown(m_shopBtn, false);
  screen::SetShown(m_reloadBtn, true);
}

void UiController::ShopBtnPressed() { world().LoadScene(Scenes::kShop); }

// A toggle, not a plain show: the settings button and the close button share it, and Start calls
// it once to close the panel. A scene saved with the panel inactive would therefore open the level
// with it showing.
void UiController::ShowSetting() {
  if (GameObject* panel = m_settingPanel.Get()) panel->SetActive(!panel->activeSelf());
}

// ---------------------------------------------------------------- coin-rate meter

void UiController::ApplyScreenShapeRule() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  if (!meter) return;
  const Screen& shape = world().Service<Screen>();
  // A 1080 by 1920 screen has an aspect of 0.5625 and keeps the bar; a 3 by 4 screen has 0.75 and
  // loses it. Exactly 0.6 counts as wide.
  if (shape.aspect() < kWideScreenAspect) return;
  // Only the Image is disabled. Deactivating the whole object would also stop its animator, and
  // UpdateCoinRateLabel would then leave the label alone.
  if (auto bar = meter->gameObject()->GetComponent<Image>(); bar.Get()) bar->SetEnabled(false);
  Transform& own = meter->transform();
  if (own.childCount() > 0) own.GetChild(0)->gameObject()->SetActive(false);
}

void UiController::UpdateCoinRateLabel() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  Text* label = m_winPanelCoinRateText.Get();
  // While the meter is inactive the label keeps its last text.
  if (!meter || !label || !meter->isActiveAndEnabled()) return;
  const float t = CoinRateMeter::LoopPosition(meter->normalizedTime());
  // The last argument tells whether the meter is still moving; it turns false once StopCoinRate
  // has set the speed to 0.
  label->SetText(screen::Digits(CoinRateMeter::ShownValue(t, m_currentEarnedCoins, meter->speed() > 0)));
}

float UiController::StopCoinRate() {
  Animator* meter = m_winPanelCoinRateAnimator.Get();
  // Without a meter the result is 0, which a caller cannot tell from a needle at the start of its
  // loop.
  if (!meter) return 0;
  // Freezing the speed leaves the animator enabled, so its time can still be read for the result
  // and the label is still refreshed.
  meter->SetSpeed(0);
  return CoinRateMeter::LoopPosition(meter->normalizedTime());
}

}  // namespace sundae
