#pragma once
// The ad mediation service: start-up, a banner, interstitials and rewarded videos.
//
// Every callback below is raised on the main thread, never inside the call that caused it
// (a load, a show, Initialize): always on a later frame. Unit identifiers are build settings;
// implementations never log them.
#include <string>

#include "platform/Event.h"
#include "platform/services/AdError.h"
#include "platform/services/AdInfo.h"

namespace sundae {

class AdMediationService {
 public:
  enum class BannerPosition { TopCenter, BottomCenter };

  AdMediationService() = default;
  AdMediationService(const AdMediationService&) = delete;
  AdMediationService& operator=(const AdMediationService&) = delete;
  virtual ~AdMediationService() = default;

  // ---- start-up
  // Raised once, after Initialize, when the service is ready for the ad formats.
  Event<> OnInitialized;
  virtual void SetServiceKey(const std::string& key) = 0;
  virtual void Initialize() = 0;

  // ---- banner
  virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;

  // ---- interstitial: (unit identifier, details)
  Event<const std::string&, const AdInfo&> OnInterstitialLoaded;
  Event<const std::string&, const AdError&> OnInterstitialLoadFailed;
  Event<const std::string&, const AdInfo&> OnInterstitialDisplayed;
  Event<const std::string&, const AdInfo&> OnInterstitialClicked;
  Event<const std::string&, const AdInfo&> OnInterstitialClosed;
  Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialDisplayFailed;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;
  // The player's level, as the game reports it whenever a level starts: mediation caps and
  // targets its adverts by such user data (none in a player's first levels, for one).
  virtual void SetPlayerLevel(int /*level*/) {}

  // ---- rewarded video: (unit identifier, details); the reward's details carry the
  // placement the video was shown with.
  Event<const std::string&, const AdInfo&> OnRewardedLoaded;
  Event<const std::string&, const AdError&> OnRewardedLoadFailed;
  Event<const std::string&, const AdInfo&> OnRewardedDisplayed;
  Event<const std::string&, const AdInfo&> OnRewardedClicked;
  Event<const std::string&, const AdInfo&> OnRewardedRevenuePaid;
  Event<const std::string&, const AdInfo&> OnRewardedClosed;
  Event<const std::string&, const AdError&, const AdInfo&> OnRewardedDisplayFailed;
  Event<const std::string&, const AdInfo&> OnRewardedRewardReceived;
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  // Whether the service's frequency caps hold videos back under `placement` now: a loaded
  // video is not offered there, and a show under it fails. Only asks.
  virtual bool IsRewardedPlacementCapped(const std::string& /*placement*/) const { return false; }
  virtual void ShowRewarded(const std::string& unitId, const std::string& placement) = 0;

  // ---- the screen
  // True while an interstitial or a rewarded video covers the screen, from its show until it
  // closes. The game behind it is paused meanwhile (OutsideServices holds the world's clock).
  virtual bool IsFullScreenAdShowing() const { return false; }
};

}  // namespace sundae
