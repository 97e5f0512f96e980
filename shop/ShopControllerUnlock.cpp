// Random unlocks and the coin reward. The player never picks the item: a shuffle highlights
// the view's locked entries one after another, slowing down, and the last pick is unlocked,
// added to the progress record and saved.

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "shop/ShopController.h"
#include "ui/ScreenSteps.h"

namespace sundae {

std::vector<ShopController::CasualData> ShopController::Candidates(const std::vector<CasualData>& view) {
  std::vector<CasualData> out;
  for (const CasualData& entry : view)
    if (entry.isListed && !entry.isUnlocked) out.push_back(entry);
  return out;
}

// ---------------------------------------------------------------- presses

void ShopController::UnlockRandom() {
  // One shuffle at a time: two could draw the same item and unlock it twice.
  if (isShuffling()) return;
  std::vector<CasualData> candidates = Candidates(m_casualView);
  if (candidates.empty()) return;
  PlayerData& progress = *m_dataManager->PlayerData();
  if (progress.Coins() < kCasualUnlockPrice) return;

  // Saved with the unlock when the shuffle ends; kept in the record if the player leaves.
  progress.AddCoins(-kCasualUnlockPrice);
  ShowCoins();
  SetButtonsInteractable(false);
  StartShuffle(std::move(candidates));
}

void ShopController::UnlockRandomLegendary() {
  if (isShuffling()) return;
  std::vector<CasualData> candidates = Candidates(m_legendaryView);
  if (candidates.empty()) return;
  if (m_dataManager->PlayerData()->NoAds()) {
    SetButtonsInteractable(true);
    StartShuffle(std::move(candidates));
    return;
  }
  // The shuffle starts when the video's reward is reported; a video that is not ready shows
  // nothing and leaves the buttons as they are.
  if (m_ads->IsRVAdReady(m_ads->LegendaryUnlockUnitId)) SetButtonsInteractable(false);
  m_ads->ShowLegendaryUnlockRewardedAd();
}

void ShopController::GetCoins() {
  PlayerData& progress = *m_dataManager->PlayerData();
  if (progress.NoAds()) {
    SetButtonsInteractable(true);
    progress.AddCoins(kCoinReward);
    ShowCoins();
    progress.SaveToFile(false);
    return;
  }
  m_ads->ShowShopCoinRewardedAd();
}

// ---------------------------------------------------------------- adverts

void ShopController::OnRewardedAdLoad(const std::string& placementName) {
  Log::Info("--Rewarded--" + placementName);
  if (placementName == m_ads->LegendaryUnlockUnitId) {
    SetButtonsInteractable(true);
    // A reward that arrives during another shuffle waits for it, so that both cannot draw
    // the same item.
    if (isShuffling())
      m_pendingLegendaryReward = true;
    else
      StartLegendaryShuffle();
  } else if (placementName == m_ads->ShopCoins) {
    SetButtonsInteractable(true);
    PlayerData& progress = *m_dataManager->PlayerData();
    progress.AddCoins(kCoinReward);
    ShowCoins();
    progress.SaveToFile(false);
  }
  // Other placements belong to the level's rewards.
}

// Also raised when a video closes, after a reward too: the buttons come back once any video
// is over.
void ShopController::OnRewardedAdError(const std::string&) { SetButtonsInteractable(true); }

// With no locked legendary entry left (all unlocked since the video started) the reward
// unlocks nothing; the buttons are interactable again.
void ShopController::StartLegendaryShuffle() { StartShuffle(Candidates(m_legendaryView)); }

// ---------------------------------------------------------------- the shuffle

void ShopController::StartShuffle(std::vector<CasualData> candidates) {
  if (candidates.empty()) return;
  m_shuffle = StartCoroutine(
      Randomize(std::move(candidates), [this](CasualData winner) { OnRandomizeCompleted(std::move(winner)); }));
}

// The interval is counted in whole hundredths: summing 0.01 in floating point could pass
// 0.3 one step early and end the shuffle after 10 picks instead of 11.
Routine ShopController::Randomize(std::vector<CasualData> list, std::function<void(CasualData)> completed) {
  int interval = kShuffleFirstWaitHundredths;
  co_await WaitSeconds{static_cast<float>(interval) / 100.0f};
  for (;;) {
    for (const CasualData& candidate : list)
      if (Image* frame = FrameOf(candidate)) frame->SetSprite(m_lockImg);
    const CasualData& pick = list[static_cast<size_t>(world().random().Range(0, static_cast<int>(list.size())))];
    if (Image* frame = FrameOf(pick)) frame->SetSprite(m_selectImg);
    interval += kShuffleGrowthHundredths;
    if (interval > kShuffleLastWaitHundredths) {
      completed(pick);
      co_return;
    }
    co_await WaitSeconds{static_cast<float>(interval) / 100.0f};
  }
}

void ShopController::OnRandomizeCompleted(CasualData randData) {
  m_shuffle = {};
  SetButtonsInteractable(true);
  if (Image* frame = FrameOf(randData)) frame->SetSprite(m_unlockImg);
  if (Image* icon = randData.image.Get()) icon->SetColor(screen::kOpaqueWhite);

  PlayerData& progress = *m_dataManager->PlayerData();
  // The candidates come from views rebuilt after every unlock, so the winner is not owned;
  // when it is the level's unlock under way, that unlock is over.
  if (randData.data) progress.Unlock(*randData.data);
  // Also saves the coins a casual unlock spent.
  progress.SaveToFile(false);

  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, true);
  SetupView(m_casualView, m_dataManager->ShopDatas());
  SetupView(m_legendaryView, m_dataManager->AllData());
  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, false);

  if (m_pendingLegendaryReward) {
    m_pendingLegendaryReward = false;
    StartLegendaryShuffle();
  }
}

}  // namespace sundae
