// The end-of-level screens of UiController: the result rows, the win and lose panels, the
// new-item progress and the revive countdown.
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "ui/ScreenSteps.h"
#include "ui/UiController.h"

namespace sundae {

namespace {

// Each result slot is 140 units wide; moving the row left by half of that per item keeps it
// centred while its background grows.
constexpr float kResultSlotWidth = 140;
// The unlock progress climbs by three quarters of a percent per frame.
constexpr float kProgressPerFrame = 0.75f;
// The revive offer gives up after five whole seconds; its ring empties in fiftieths.
constexpr int kReviveSeconds = 5;
constexpr float kRingStep = 0.1f;
constexpr float kRingFillStep = 0.02f;

Text* TextOn(Transform& slot, size_t childIndex) {
  if (childIndex >= slot.childCount()) return nullptr;
  return slot.GetChild(childIndex)->gameObject()->GetComponent<Text>().Get();
}

// Widens a row's background by one slot per item and moves the row left by half as much;
// both relative to where they are now.
void GrowRow(const Ref<UiRect>& background, const Ref<GameObject>& row, size_t items) {
  const float n = static_cast<float>(items);
  if (UiRect* bg = background.Get()) bg->SetWidth(bg->width() + kResultSlotWidth * n);
  if (GameObject* r = row.Get()) {
    Vec3 at = r->transform().localPosition();
    at.x -= kResultSlotWidth / 2 * n;
    r->transform().SetLocalPosition(at);
  }
}

// Slot i of a result row; logs and yields null when the row has fewer slots.
Transform* ResultSlot(const Ref<GameObject>& row, size_t i) {
  GameObject* r = row.Get();
  if (!r) return nullptr;
  if (i < r->transform().childCount()) return r->transform().GetChild(i);
  Log::Warning("result row \"" + r->name() + "\" has no slot " + std::to_string(i + 1) + "; the item is not shown");
  return nullptr;
}

void ShowIcon(Transform& slot, const IData* item) {
  if (Image* img = screen::ImageOn(slot)) {
    img->SetSprite(screen::IconOf(item));
    img->SetColor(screen::kOpaqueWhite);
  }
}

}  // namespace

void UiController::ShowResult(bool status, int coins, const DataList& totalOrders, const DataList& correctOrders,
                              const DataList& wrongOrders) {
  if (GameObject* strip = m_ordersParent.Get())
    if (Transform* container = strip->transform().parent()) container->gameObject()->SetActive(false);
  screen::SetShown(m_resultPanel, true);

  GrowRow(m_resultCorrectOrdersParentBg, m_resultCorrectOrdersParent, totalOrders.size());
  GrowRow(m_resultWrongOrdersParentBg, m_resultWrongOrdersParent, wrongOrders.size());

  for (size_t i = 0; i < totalOrders.size(); ++i) {
    Transform* slot = ResultSlot(m_resultCorrectOrdersParent, i);
    if (!slot) break;
    const IData* item = totalOrders[i];
    ShowIcon(*slot, item);
    const bool delivered = std::find(correctOrders.begin(), correctOrders.end(), item) != correctOrders.end();
    if (Image* tick = screen::ImageOn(*slot, 0)) tick->SetColor(Color{1, 1, 1, delivered ? 1.0f : 0.0f});
    if (Text* mark = TextOn(*slot, 1)) mark->SetText(delivered ? "+10" : "");
  }

  for (size_t i = 0; i < wrongOrders.size(); ++i) {
    Transform* slot = ResultSlot(m_resultWrongOrdersParent, i);
    if (!slot) break;
    const IData* item = wrongOrders[i];
    const bool bad = item && item->IsBadItem();
    ShowIcon(*slot, item);
    // The wrong mark is the first child, the bad-item mark the second; the other keeps its look.
    if (Image* mark = screen::ImageOn(*slot, bad ? 1 : 0)) mark->SetColor(screen::kOpaqueWhite);
    if (Text* coinsMark = TextOn(*slot, 2)) coinsMark->SetText(bad ? "-50" : "-5");
  }

  if (status) {
    screen::SetShown(m_confettiShower, true);
    screen::SetShown(m_winPanel, true);
    if (Text* t = m_winCoinText.Get()) t->SetText("+" + screen::Digits(coins));
    m_currentEarnedCoins = coins;
  } else {
    screen::SetShown(m_losePanel, true);
    if (Text* t = m_looseCoinText.Get()) t->SetText("+" + screen::Digits(coins));
  }
}

void UiController::HideWin2xBtn() { screen::SetShown(m_win2XBtn, false); }
void UiController::ShowWin2xBtn(bool status) {
  screen::SetShown(m_win2XBtn, status);
  m_win2xLook.Show(status);
}

void UiController::ShowReviveBtn(bool status) {
  screen::SetShown(m_reviveBtn, status);
  m_reviveLook.Show(status);
}

// ---------------------------------------------------------------- new item

void UiController::ShowResultItemPanel(int startPercent, int unlockPercent, const IData* unlockData) {
  screen::SetShown(m_winPanel, false);
  screen::SetShown(m_losePanel, false);
  screen::SetShown(m_newItemPanel, true);
  const Sprite* icon = screen::IconOf(unlockData);
  if (Image* img = m_newItemicon.Get()) img->SetSprite(icon);
  if (Image* img = m_newItemiconBg.Get()) img->SetSprite(icon);
  if (Text* caption = m_claimBtnText.Get()) caption->SetText(unlockPercent >= 100 ? "Claim" : "Continue");
  StartCoroutine(NewItemProgress(startPercent, unlockPercent, unlockData));
}

Routine UiController::NewItemProgress(int startPercent, int unlockPercent, const IData* unlockData) {
  float p = static_cast<float>(startPercent);
  if (Image* img = m_newItemicon.Get()) img->SetFillAmount(p / 100);
  co_await EndOfFrame();
  for (;;) {
    p += kProgressPerFrame;
    const int shown = static_cast<int>(std::floor(p));
    if (shown > unlockPercent) co_return;
    if (Image* img = m_newItemicon.Get()) img->SetFillAmount(p / 100);
    if (Text* label = m_unlockPercentText.Get()) {
      label->SetText(screen::Digits(shown) + "%");
      if (p >= 100) label->SetText("Unlocked " + (unlockData ? unlockData->Name() : std::string()));
    }
    co_await EndOfFrame();
  }
}

// ---------------------------------------------------------------- revive

void UiController::ShowRevivePanel(bool status) {
  screen::SetShown(m_revivePanel, status);
  if (GameObject* panel = m_revivePanel.Get()) world().Service<Tweens>().ShakeScale(*panel, 0.1f, 1.0f, 10, 90, true);
  if (status) {
    m_reviveCountdown = StartCoroutine(ReviveCountdown());
    m_reviveRing = StartCoroutine(ReviveRing());
  } else {
    StopCoroutine(m_reviveCountdown);
    StopCoroutine(m_reviveRing);
  }
}

Routine UiController::ReviveCountdown() {
  int counter = kReviveSeconds;
  for (;;) {
    co_await WaitSeconds(1);
    --counter;
    if (Text* t = m_reviveTimeText.Get()) t->SetText(screen::Digits(counter));
    if (counter == 0) {
      OnReviveCancelBtnClicked.Raise();
      co_return;
    }
  }
}

Routine UiController::ReviveRing() {
  float counter = static_cast<float>(kReviveSeconds);
  for (;;) {
    co_await WaitSeconds(kRingStep);
    counter -= kRingStep;
    if (Image* ring = m_reviveRadialImg.Get()) ring->SetFillAmount(ring->fillAmount() - kRingFillStep);
    if (counter <= 0) co_return;
  }
}

}  // namespace sundae
