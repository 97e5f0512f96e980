#pragma once
// The level scene's screen interface. It owns every button of the level's screens and turns
// each press into one of nine events that the level controller listens to; apart from a few
// local show and hide steps it decides nothing. The level controller calls its display
// operations: coins and level, the order in the customer's bubble and in the top strip, ticks
// on collected items, the black circle transition, the reload and settings buttons, and the
// end-of-level screens (result rows, win and lose panels with the coin-rate meter, the
// new-item progress and the revive countdown).
//
// Every scene reference is set in the scene and owned by it; the component never creates or
// destroys them. Nothing outlives a level: the scene is loaded again after every level.
//
// The work is split over three files: UiController.cpp (lifecycle and buttons),
// UiControllerHud.cpp (displays during the run) and UiControllerResult.cpp (end screens).
#include <functional>
#include <string>

#include "data/IData.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"
#include "ui/OfferLook.h"

namespace sundae {

class Animator;
class Button;
class FieldSink;
class Image;
class Text;
class UiRect;

class UiController : public Component {
 public:
  // ---- the nine button events (raised only when someone listens)
  Event<> OnStartBtnClick;
  Event<> OnClaimBtnClick;
  Event<> OnReloadBtnClick;
  Event<> OnWinBtnClick;
  Event<> OnWin2XBtnClick;
  Event<> OnLooseBtnClick;
  Event<> OnOrderStartBtnClick;
  Event<> OnReviveBtnClicked;
  // Also raised by the revive countdown when it runs out.
  Event<> OnReviveCancelBtnClicked;

  // ---- displays during the run
  void ShowCoins(int coins);
  void ShowLevel(int level);
  // Fills a customer's speech bubble (its slots are the children of `m_customerOrdersParent`,
  // its background `m_customerOrdersParentBg`) and offers the order-start button.
  void ShowCustomerOrder(const DataList& order, const Ref<GameObject>& m_customerOrdersParent,
                         const Ref<UiRect>& m_customerOrdersParentBg);
  // Fills the top order strip, one slot per order item.
  void ShowOrder(const DataList& order);
  // Ticks every strip slot whose item is in the list; ticks are never cleared.
  void TikOrders(const DataList& currectOrdersIndex);
  // Flashes "Correct" (true) or "Wrong" (false) rising from the bottom of the screen.
  void ShowWrongCorrectText(bool stauts);
  // Grows (true) or shrinks (false) the black circle that covers the screen.
  void ShowBlackImg(bool status);
  void ShowReloadBtn(bool status);
  void HideSettingBtn();

  // ---- end-of-level screens
  void ShowResult(bool status, int coins, const DataList& totalOrders, const DataList& correctOrders,
                  const DataList& wrongOrders);
  // Stops the coin-rate meter and returns where its needle stands (0 ≤ t < 1).
  float StopCoinRate();
  void HideWin2xBtn();
  // Shows (true) or hides (false) the win panel's multiplied-coins button and the revive
  // panel's revive button, each with the parts of its panel that belong to the offer: the
  // level controller makes each offer only when it can pay out.
  void ShowWin2xBtn(bool status);
  void ShowReviveBtn(bool status);
  // Replaces the win or lose panel by the new-item panel and lets the unlock progress of
  // `unlockData` climb from `startPercent` to `unlockPercent` (which may pass 100).
  void ShowResultItemPanel(int startPercent, int unlockPercent, const IData* unlockData);
  // Shows the revive panel and starts its 5 s countdown (true), or hides it and stops it.
  void ShowRevivePanel(bool status);

  int currentEarnedCoins() const { return m_currentEarnedCoins; }

  void Reflect(FieldSink& f) override;

 protected:
  // First frame: hooks up the buttons, hides the strip and the order-start button, closes
  // the settings panel, applies the screen-shape rule and hides the flash label.
  void Start() override;
  // Every frame: while the coin-rate meter's animator runs, its label follows the needle.
  void Update() override;

 private:
  // The buttons whose press raises one of the nine events, one row each: the field, its
  // event, and what the interface itself does first (none for most). Reflect and Start read
  // it, so a new button of this sort is a field, an event and a row.
  struct EventButton {
    const char* field;
    Ref<Button> UiController::*button;
    Event<> UiController::*event;
    void (UiController::*before)();
  };
  static const EventButton kEventButtons[];
  void Press(const EventButton& button);
  void HideStartScreen();
  void HideForTheOrder();
  void ShopBtnPressed();

  void ShowSetting();
  void ApplyScreenShapeRule();
  void UpdateCoinRateLabel();
  // Adds a press handler to a button field; a field the scene left empty is logged.
  void Listen(const Ref<Button>& button, const char* field, std::function<void()> handler);

  Routine NewItemProgress(int startPercent, int unlockPercent, const IData* unlockData);
  Routine ReviveCountdown();
  Routine ReviveRing();

  Ref<GameObject> m_winPanel;
  Ref<Text> m_winCoinText;
  Ref<Text> m_looseCoinText;
  Ref<GameObject> m_losePanel;
  Ref<GameObject> m_startPanel;
  Ref<Button> m_winBtn;
  Ref<Button> m_win2XBtn;
  Ref<Button> m_loseBtn;
  Ref<Button> m_startBtn;
  Ref<Button> m_reloadBtn;
  Ref<Text> m_levelText;
  Ref<Text> m_wrongCorrectText;
  Ref<GameObject> m_coinPanel;
  Ref<Text> m_coinText;
  Ref<Animator> m_winPanelCoinRateAnimator;
  Ref<Text> m_winPanelCoinRateText;
  Ref<Image> m_blackImg;
  Ref<Button> m_shopBtn;
  Ref<GameObject> m_confettiShower;
  Ref<GameObject> m_newItemPanel;
  Ref<Image> m_newItemiconBg;
  Ref<Image> m_newItemicon;
  Ref<Text> m_unlockPercentText;
  Ref<Button> m_claimBtn;
  Ref<Text> m_claimBtnText;
  Ref<GameObject> m_ordersParent;
  Ref<UiRect> m_ordersParentBg;
  Ref<Button> m_orderStartBtn;
  Ref<GameObject> m_revivePanel;
  Ref<Button> m_reviveBtn;
  Ref<Button> m_reviveCancelBtn;
  Ref<Text> m_reviveTimeText;
  Ref<Image> m_reviveRadialImg;
  Ref<GameObject> m_resultPanel;
  Ref<GameObject> m_resultCorrectOrdersParent;
  Ref<GameObject> m_resultWrongOrdersParent;
  Ref<UiRect> m_resultCorrectOrdersParentBg;
  Ref<UiRect> m_resultWrongOrdersParentBg;
  Ref<Button> m_settingBtn;
  Ref<GameObject> m_settingPanel;
  Ref<Button> m_settingCloseBtn;
  // Optional: the level's label under the level number (a hard level says so); the level
  // bands of the content give the text (data/LevelBands.h).
  Ref<Text> m_levelNote;
  // Optional: how the win panel looks with and without the multiplied-coins offer, and the
  // revive panel with and without the revive offer.
  OfferLook m_win2xLook;
  OfferLook m_reviveLook;
  int m_currentEarnedCoins = 0;

  RoutineHandle m_reviveCountdown;
  RoutineHandle m_reviveRing;
};

}  // namespace sundae
