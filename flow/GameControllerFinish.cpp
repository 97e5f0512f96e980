// The level controller's handlers of the finish line, the serving of the stack to the
// customer, the level's result and the end screens' buttons and rewarded videos.
//
// Each end-of-level step happens once per level: the revive offer takes the first answer it
// gets (a revive, a refusal or the countdown running out) and ignores what comes later, and
// a won level's coins are paid once, by whichever of continue, the ad-free multiplied coins
// or the multiplied-coins reward comes first. A rewarded video that ends after its offer was
// answered, or a multiplied-coins reward in a level that was not won, only clears the
// interstitial count.
#include <string>

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/Customer.h"
#include "flow/GameController.h"
#include "flow/LevelResult.h"
#include "flow/ReviveRepair.h"
#include "flow/ServedStack.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/tween/Tweens.h"
#include "runner/CameraController.h"
#include "runner/Player.h"
#include "ui/CoinRateMeter.h"
#include "ui/MusicManager.h"
#include "ui/UiController.h"

namespace sundae {

namespace {

// The serving sequence.
constexpr float kBlackInTime = 0.5f;
constexpr float kRevealTime = 0.5f;
constexpr float kServingFov = 40.0f;
constexpr float kServedScale = 0.1f;
constexpr float kServingRunUp = 2.0f;
constexpr float kServingGlide = 1.5f;
constexpr float kServingJudgeAfter = 1.6f;
// The customer's reaction.
constexpr float kPickUpTime = 0.5f;
constexpr float kHappyTime = 1.7f;
constexpr float kDelightedTime = 1.0f;
constexpr float kSadTime = 2.2f;
constexpr float kReviveJudgeDelay = 0.5f;

}  // namespace

// ---------------------------------------------------------------- finish and serving

void GameController::OnEnterFinishLine() {
  m_music->PlayFinishSound();
  isGameOver = true;
  m_dataManager->SetReloadLevel(false);
  m_dataManager->SetLevelFinishedCount(m_dataManager->LevelFinishedCount() + 1);
  m_ui->ShowReloadBtn(false);
  m_player->DeActiveMovement(0, true, true);
  StartCoroutine(MoveIcecreamInFrontOfCustomer());
}

Routine GameController::MoveIcecreamInFrontOfCustomer() {
  // 1. The black circle covers the screen.
  m_ui->ShowBlackImg(true);
  if (m_customer) m_customer->ShowOrderUI(false);
  co_await WaitSeconds(kBlackInTime);

  // 2. Behind it, the order camera comes back and the shrunk runner stands before the
  // serving point.
  m_cam->gameObject()->SetActive(false);
  GameObject& orderCam = *m_orderCam;
  orderCam.transform().SetPosition(m_orderCamPos);
  orderCam.transform().SetRotation(m_orderCamRot);
  if (auto camera = orderCam.GetComponent<Camera>()) camera->SetFieldOfView(kServingFov);
  orderCam.SetActive(true);
  const Vec3 servingPoint = m_customerInfontPos->transform().position();
  Transform& runner = m_player->transform();
  const float height = served::StackHeight(*m_player);
  runner.SetLocalScale(Vec3(served::FitScale(kServedScale, height, 1.0f, m_servedStackHeight)));
  runner.SetPosition(servingPoint - Vec3(0, 0, kServingRunUp));
  m_ui->ShowBlackImg(false);
  co_await WaitSeconds(kRevealTime);

  // 3. The stack glides up to the customer.
  world().Service<Tweens>().Move(*m_player->gameObject(), servingPoint, kServingGlide);
  co_await WaitSeconds(kServingJudgeAfter);

  // 4. The judgement: a win goes to the customer, anything else is offered a revive first.
  JudgeAndReact(true);
}

Routine GameController::RunGirlAnim(bool gameResult, DataList currectOrderIndexed) {
  m_judged = true;
  m_judgedWin = gameResult;
  m_judgedComplete = currectOrderIndexed;

  // 1. The customer reaches for the stack.
  Ref<Animator> animator = m_customer ? m_customer->BodyAnimator() : Ref<Animator>();
  if (animator) animator->SetTrigger("PickUp");
  co_await WaitSeconds(kPickUpTime);

  // 2. The runner and its stack go into the customer's hand; the coins are counted.
  if (m_customer && m_customer->Hand()) {
    Transform& runner = m_player->transform();
    runner.SetParent(&m_customer->Hand()->transform(), false);
    runner.SetLocalPosition(Vec3(0, 0, 0));
    const float hand = m_customer->Hand()->transform().lossyScale().y;
    runner.SetLocalScale(Vec3(served::FitScale(1, served::StackHeight(*m_player), hand, m_servedStackHeight)));
    runner.SetLocalRotation(math::Identity());
  }
  m_cam->CanFollow(false);
  m_ads->ShowBanner(false);
  m_earnedCoins = CalculateEarnedCoins(currectOrderIndexed);
  m_music->PlayResultSound(gameResult);
  PlayerData& progress = *m_dataManager->PlayerData();

  if (gameResult) {
    // 3. Won: the level advances now and is saved with the coins.
    progress.SetLevel(LevelResult::SaturatingAdd(progress.Level(), 1));
    if (animator) animator->SetTrigger("Happy");
    if (m_customer) m_customer->ShowFace(Customer::kHappyFace);
    co_await WaitSeconds(kHappyTime);
    if (m_customer) m_customer->ShowFace(Customer::kDelightedFace);
    co_await WaitSeconds(kDelightedTime);
    m_ads->ShowBanner(false);
    m_ui->ShowResult(true, m_earnedCoins, *m_currentOrder, currectOrderIndexed, howManyOtherOrderInPlayer);
    OfferVideos();
    co_return;
  }

  // 4. Lost: the coins are paid and saved at once; the stack then falls from the hand.
  progress.AddCoins(m_earnedCoins);
  Save();
  if (animator) animator->SetTrigger("Sad");
  if (m_customer) m_customer->ShowFace(Customer::kSadFace);
  co_await WaitSeconds(kSadTime);
  Transform& runner = m_player->transform();
  const GameObject* hand = m_customer ? m_customer->Hand().Get() : nullptr;
  runner.SetParent(nullptr, true);
  if (m_player->animator()) m_player->animator()->SetEnabled(false);
  if (hand) {
    const Vec3 at = hand->transform().position();
    runner.SetPosition(at);
    runner.LookAt(at + hand->transform().right());
  }
  m_player->ActivePhysics(true);
  m_ads->ShowBanner(false);
  m_ui->ShowResult(false, m_earnedCoins, *m_currentOrder, currectOrderIndexed, howManyOtherOrderInPlayer);
}

int32_t GameController::CalculateEarnedCoins(const DataList& currectOrderIndexed) const {
  return LevelResult::EarnedCoins(currectOrderIndexed, howManyOtherOrderInPlayer);
}

void GameController::JudgeAndReact(bool offerReviveOnLoss) {
  const bool serveable = CheckGameResult();
  howManyOtherOrderInPlayer = IsOtherOrderInPlayer();
  DataList complete = WhichOrderIsComplete();
  const bool won = LevelResult::IsWin(complete, serveable, howManyOtherOrderInPlayer);
  // The revive is offered only where it turns the loss into a win.
  if (!won && offerReviveOnLoss && ReviveRepair::Wins(*m_currentOrder, CarriedPieces())) {
    m_reviveOffered = true;
    m_ui->ShowRevivePanel(true);
    OfferVideos();
    return;
  }
  StartCoroutine(RunGirlAnim(won, std::move(complete)));
}

// ---------------------------------------------------------------- revive

void GameController::Revive() {
  m_reviveOffered = false;
  m_revived = true;
  m_ui->ShowRevivePanel(false);
  RemoveWrongItems();
  Invoke("OnRemoveItemsCompleted", kReviveJudgeDelay, [this] { OnRemoveItemsCompleted(); });
}

void GameController::OnRemoveItemsCompleted() {
  m_ui->TikOrders(WhichOrderIsComplete());
  JudgeAndReact(false);
}

void GameController::OnReviveBtnClicked() {
  if (!m_reviveOffered) return;
  if (m_dataManager->PlayerData()->NoAds()) {
    m_dataManager->SetLevelFinishedCount(0);
    Revive();
  } else {
    // The panel and its countdown stay; the game, countdown included, stands still while the
    // video covers the screen, and the reward then revives.
    m_ads->ShowReviveRewardedAd();
  }
}

void GameController::OnReviveCancelBtnClicked() {
  if (!m_reviveOffered) return;
  m_reviveOffered = false;
  m_ui->ShowRevivePanel(false);
  // The stack judged at the finish, unchanged: a loss.
  JudgeAndReact(false);
}

// ---------------------------------------------------------------- win buttons and rewards

// A button that offers a rewarded video shows only while pressing it gets what it offers:
// with the no-adverts switch on the reward comes at once; otherwise a video must be ready
// under the button's placement (loaded, and not held back by the ad service's caps). Asked
// every frame, as a video loads or a cap runs out while the screen is up.
void GameController::OfferVideos() {
  const bool noAds = m_dataManager->PlayerData()->NoAds();
  if (m_reviveOffered) m_ui->ShowReviveBtn(noAds || m_ads->IsRVAdReady(m_ads->ReviveEndlevel));
  // Until the coins are paid; a reward through a video then hides the button for good.
  if (m_judgedWin && !m_winCoinsPaid) m_ui->ShowWin2xBtn(noAds || m_ads->IsRVAdReady(m_ads->DoubleCoinEndlevelUnitId));
}

void GameController::OnWinBtnClick() { PayWinCoins(1, false, false); }

void GameController::OnWin2XBtnClick() {
  if (m_winCoinsPaid) return;
  m_earnCoinRate = CoinRateMeter::Multiplier(m_ui->StopCoinRate());
  if (m_dataManager->PlayerData()->NoAds()) {
    m_dataManager->SetLevelFinishedCount(0);
    PayWinCoins(m_earnCoinRate, true, false);
  } else {
    // The coins follow when the video grants its reward.
    m_ads->ShowDoubleCoinRewardedAd(1.0f);
  }
}

void GameController::OnRewardedAdLoad(const std::string& placementName) {
  Log::Info("--Rewarded--" + placementName);
  m_dataManager->SetLevelFinishedCount(0);
  if (placementName == m_ads->DoubleCoinEndlevelUnitId) {
    if (m_judgedWin) PayWinCoins(m_earnCoinRate, true, true);
  } else if (placementName == m_ads->ReviveEndlevel) {
    if (m_reviveOffered) Revive();
  }
}

void GameController::PayWinCoins(int32_t rate, bool showResultAgain, bool hideWin2xBtn) {
  if (m_winCoinsPaid) return;
  m_winCoinsPaid = true;
  m_paidCoinRate = rate;
  const int64_t coins = static_cast<int64_t>(m_earnedCoins) * rate;
  if (showResultAgain) {
    const DataList complete = WhichOrderIsComplete();
    m_ui->ShowResult(true, static_cast<int>(LevelResult::SaturatingAdd(0, coins)), *m_currentOrder, complete,
                     howManyOtherOrderInPlayer);
  }
  m_dataManager->PlayerData()->AddCoins(coins);
  Save();
  if (hideWin2xBtn) m_ui->HideWin2xBtn();
  ShowNewItemPanel();
}

// ---------------------------------------------------------------- unlock progress

void GameController::ShowNewItemPanel() {
  PlayerData* progress = m_dataManager->PlayerData();
  const IData* next = m_dataManager->GetRandomData();  // asked after every win
  // A target the player came to own meanwhile (the shop can unlock it) is finished: its
  // progress would otherwise fill up for an item already owned and unlock it twice.
  if (const IData* pending = progress->ToUnlockData(); pending && progress->Owns(*pending)) {
    progress->SetToUnlockData(nullptr);
    progress->SetUnlockPercent(0);
  }
  // The draw only chooses a new target. An unlock under way goes on even when the draw
  // yields none (the chart's record is owned, or the drawn kind has nothing left): its
  // progress is the player's.
  if (!progress->ToUnlockData()) progress->SetToUnlockData(next);
  const IData* target = progress->ToUnlockData();
  if (!target) {
    // Nothing to unlock now: no new-item panel, and the next level starts at once.
    Save();
    ReloadLevel();
    return;
  }
  const int32_t step = LevelResult::DrawUnlockStep(world().random(), progress->Level());
  const int32_t start = progress->UnlockPercent();
  const int32_t reached = LevelResult::SaturatingAdd(start, step);
  m_ui->ShowResultItemPanel(start, reached, target);
  progress->SetUnlockPercent(reached);
  // At 100 the target is unlocked and the progress starts again from nothing (any excess
  // over 100 is dropped).
  if (reached >= LevelResult::kUnlocked) progress->Unlock(*target);
  Save();
}

// ---------------------------------------------------------------- leaving the level

void GameController::OnClaimBtnClick() { ReloadLevel(); }

void GameController::OnLooseBtnClick() {
  // The next level replays this one: same order, customer and track.
  m_dataManager->SetReloadLevel(true);
  Save();
  ReloadLevel();
}

void GameController::OnReloadBtnClick() {
  m_dataManager->SetReloadLevel(true);
  m_dataManager->SetLevelFinishedCount(m_dataManager->LevelFinishedCount() + 1);
  Save();
  ReloadLevel();
}

void GameController::Save() { m_dataManager->PlayerData()->SaveToFile(false); }

void GameController::ReloadLevel() { world().LoadScene(world().activeSceneIndex()); }

}  // namespace sundae
