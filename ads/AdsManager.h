#pragma once
// The game's one contact with the outside services: the ad mediation service (banner,
// interstitial, rewarded video), attribution, analytics and the app-services check.
//
// One instance serves the whole run: the first one created survives scene loads and every
// later copy removes its object before its first frame. On its first frame it starts the
// four services; when the ad service is ready it sets up the three formats and raises
// OnInit. Interstitials and rewarded videos are kept loaded, with retries after 2, 4, 8, 16,
// 32 and then 64 seconds while loads keep failing.
//
// The service key, developer key and unit identifiers are build settings from the ads
// settings file (see platform/services/OutsideServices.h); they are never logged.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace sundae {

class AdMediationService;
struct AdError;
struct AdInfo;

class AdsManager : public Component {
 public:
  // Raised once per run, when the ad service is ready and the formats are set up.
  Event<> OnInit;
  // A rewarded video granted its reward: the placement it was shown with.
  Event<std::string> OnRewardedAdLoad;
  // A rewarded video failed to load, failed to show or was closed: its unit identifier.
  Event<std::string> OnRewardedAdError;

  std::string bannerAdUnitId;

  // Placement names of the rewarded videos; the scene may rename them.
  std::string DoubleCoinEndlevelUnitId = "x2_coin_endlevel";
  std::string LegendaryUnlockUnitId = "Legendary_ingredient_unlock";
  std::string ReviveEndlevel = "revive_endlevel";
  std::string ShopCoins = "shop_coins";

  void Reflect(FieldSink& f) override;

  // true shows the banner, false hides it.
  void ShowBanner(bool status);
  // Shows the interstitial if one is loaded and ready; otherwise does nothing.
  void ShowIntertial();
  // Tells the ad service the player's level, which its frequency caps may go by.
  void SetPlayerLevel(int32_t level);
  // Design event "Ads" 1 now; after `delay` seconds the double-coins video, if one is ready.
  void ShowDoubleCoinRewardedAd(float delay);
  // Design events "Ads" 2, 3 and 4, then the video with that placement, if one is ready.
  void ShowLegendaryUnlockRewardedAd();
  void ShowShopCoinRewardedAd();
  void ShowReviveRewardedAd();
  // Whether a rewarded video is loaded and ready.
  bool IsRVAdReady() const;
  // Whether a video is ready to show under `placement`: loaded, and the ad service's caps do
  // not hold the placement back. A button that offers a video asks this before it shows.
  bool IsRVAdReady(const std::string& placement) const;

  // Read-only views for tests and diagnostics.
  int32_t retryInterAttempt() const { return m_retryInterAttempt; }
  int32_t retryRVAttempt() const { return m_retryRVAttempt; }
  const std::string& interstitialUnitId() const { return m_interstitalUnitId; }
  const std::string& rewardedUnitId() const { return m_rvUnitId; }

  // Seconds before the next load after `failures` failed loads in a row: 2^min(6, failures).
  static float RetryDelay(int32_t failures);

 protected:
  // Creation: keeps this instance for the run, or removes this copy when an earlier one
  // exists; takes the unit identifiers from the build settings.
  void Awake() override;
  // First frame: starts the four outside services, once per run.
  void Start() override;
  // Sweep of this object: lets go of the ad service's callbacks.
  void OnDestroy() override;

 private:
  AdMediationService* Ads() const;
  void OnAdServiceReady();

  void LoadInterstitial();
  void OnInterstitialLoaded(const std::string& unitId, const AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& unitId, const AdError& error);
  void OnInterstitialDisplayed(const std::string& unitId, const AdInfo& info);
  void OnInterstitialClicked(const std::string& unitId, const AdInfo& info);
  void OnInterstitialClosed(const std::string& unitId, const AdInfo& info);
  void OnInterstitialDisplayFailed(const std::string& unitId, const AdError& error, const AdInfo& info);

  void LoadRewardedAd();
  Routine LoadRewardedAdAfter(float seconds);
  void OnRewardedLoaded(const std::string& unitId, const AdInfo& info);
  void OnRewardedLoadFailed(const std::string& unitId, const AdError& error);
  void OnRewardedDisplayed(const std::string& unitId, const AdInfo& info);
  void OnRewardedClicked(const std::string& unitId, const AdInfo& info);
  void OnRewardedRevenuePaid(const std::string& unitId, const AdInfo& info);
  void OnRewardedClosed(const std::string& unitId, const AdInfo& info);
  void OnRewardedDisplayFailed(const std::string& unitId, const AdError& error, const AdInfo& info);
  void OnRewardedRewardReceived(const std::string& unitId, const AdInfo& info);

  void showDoubleCoinRewardedAd();
  void ShowRewardedWithPlacement(const std::string& placement);
  void SendDesignEvent(float value);
  void Subscribe(AdMediationService& ads, bool add);

  std::string m_interstitalUnitId;
  int32_t m_retryInterAttempt = 0;
  std::string m_rvUnitId;
  int32_t m_retryRVAttempt = 0;

  bool m_isCopy = false;                         // an earlier instance serves the run
  AdMediationService* m_subscribedTo = nullptr;  // the service whose callbacks we hold
};

}  // namespace sundae
