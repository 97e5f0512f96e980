#pragma once
// An ad mediation service that runs inside the game, for headless runs, tests and the window
// without a network. Loads fill with the configured chance after the configured latency;
// a full-screen advert runs for the configured duration, then grants its reward (rewarded
// videos) and, when auto-close is on (headless), closes itself. In the window, auto-close is
// off and the player presses the panel's close button (Close); closing a rewarded video
// before its countdown ends grants nothing.
//
// The provider runs outside the game, on the world's unscaled (real) clock: while its advert
// covers the screen the game behind it is paused (IsFullScreenAdShowing, held frames in
// World.h), but the advert's countdown, the loads and the queued callbacks go on.
//
// Full-screen adverts are frequency-capped as the settings say (AdPacing.h): while a cap
// holds, a loaded interstitial is not ready and a rewarded video's placement is capped (a show
// under it fails).
//
// Callbacks are queued and delivered at the start of a later frame (Tick), on the main
// thread, in the order they were queued. Randomness comes from the provider's own stream,
// seeded from its settings and the run's seed, so that it does not shift the game's draws
// and runs repeat.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdMediationService.h"
#include "platform/services/AdPacing.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/LocalAdProviderSettings.h"

namespace sundae {

class World;

class LocalAdProvider : public AdMediationService {
 public:
  explicit LocalAdProvider(World& world);

  // ---- configuration (the settings file, then the program's overrides)
  void Configure(const LocalAdProviderSettings& settings);
  const LocalAdProviderSettings& settings() const { return settings_; }
  // False, and nothing changes, for a value outside 0..1.
  bool SetFillRate(float fillRate);
  bool SetDisplayFailRate(float rate);
  void SetAutoClose(bool on) { autoClose_ = on; }

  // ---- AdMediationService
  void SetServiceKey(const std::string& key) override { serviceKey_ = key; }
  void Initialize() override;
  void CreateBanner(const std::string& unitId, BannerPosition position) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;
  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId) override;
  void LoadRewarded(const std::string& unitId) override;
  bool IsRewardedReady(const std::string& unitId) const override;
  bool IsRewardedPlacementCapped(const std::string& placement) const override;
  void SetPlayerLevel(int level) override;
  void ShowRewarded(const std::string& unitId, const std::string& placement) override;
  bool IsFullScreenAdShowing() const override { return showing_.has_value(); }

  // ---- what the interface reads and presses
  // The advert on screen, or null.
  const FullScreenAd* showing() const { return showing_ ? &*showing_ : nullptr; }
  // The close button: ends the advert on screen (no reward if its countdown has not run out).
  void Close();
  // A tap on the advert.
  void Click();
  bool BannerVisible() const;
  BannerPosition bannerPosition() const { return bannerPosition_; }

  // ---- state for tests and diagnostics
  bool initialized() const { return initialized_; }
  bool hasServiceKey() const { return !serviceKey_.empty(); }
  int loadRequests() const { return loadRequests_; }

  // Delivers the callbacks that are due; the services hub calls it at the start of each frame.
  void Tick();

 private:
  enum class Kind { Interstitial, Rewarded };
  struct Unit {
    bool loading = false;
    bool ready = false;
  };
  struct Banner {
    bool visible = false;
  };
  struct Pending {
    double due;
    uint64_t afterFrame;  // never delivered in the frame that queued it
    std::function<void()> deliver;
  };

  void Load(Kind kind, const std::string& unitId);
  void Show(Kind kind, const std::string& unitId, const std::string& placement);
  void Queue(float delay, std::function<void()> deliver);
  void FinishShow();
  AdInfo InfoFor(Kind kind, const std::string& unitId, const std::string& placement) const;
  static FullScreenAd::Format FormatOf(Kind kind);
  bool Draw(float chance);
  // The player's advert caps, read from the data folder at the first ask.
  AdPacing& Pacing() const;

  World& world_;
  LocalAdProviderSettings settings_;
  std::string serviceKey_;  // kept in memory only
  bool autoClose_ = true;
  bool initializing_ = false;
  bool initialized_ = false;
  int loadRequests_ = 0;
  uint64_t randomState_ = 0;
  bool streamSeeded_ = false;
  std::map<std::string, Unit> interstitials_;
  std::map<std::string, Unit> rewarded_;
  std::map<std::string, Banner> banners_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  std::optional<FullScreenAd> showing_;
  uint64_t showFrame_ = 0;
  std::vector<Pending> pending_;
  // Asking whether an interstitial is ready is the opportunity the caps count: mutable, as a
  // mediation service's own bookkeeping behind its answer.
  mutable AdPacing pacing_;
  mutable bool pacingRead_ = false;
};

}  // namespace sundae
