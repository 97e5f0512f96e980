#pragma once
// The outside services of the game (ad mediation, attribution, analytics, app-services
// check) and the build settings they need, in one place the game finds through the world:
//
//   auto& services = world.Service<OutsideServices>();
//   std::string error = services.LoadSettingsFile(contentDir + "/settings/ads.json");
//
// (A world's start-up, setup/GameSetup, does this once for every way of playing.)
//
// Until something else is installed, the local stand-ins serve: LocalAdProvider,
// LocalAttribution, LocalAnalytics and LocalAppServicesCheck. The hub steps the local ones at
// the start of every frame, so their callbacks arrive on the main thread.
//
// While the ad service shows a full-screen advert, the hub holds the world's game clock: the
// game behind the advert is paused, as on a phone (held frames, platform/World.h).
#include <memory>
#include <optional>
#include <string>

#include "platform/World.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppServicesCheck.h"
#include "platform/services/AttributionService.h"

namespace sundae {

class LocalAdProvider;
class LocalAnalytics;
class LocalAppServicesCheck;
class LocalAttribution;

class OutsideServices : public WorldService {
 public:
  explicit OutsideServices(World& world);
  ~OutsideServices() override;

  // Reads the settings file; on success the build settings are kept and the local provider is
  // configured. Returns the error (naming the file and the setting) or an empty text.
  std::string LoadSettingsFile(const std::string& path);
  void Configure(const AdsSettings& settings);
  // Null until settings were loaded.
  const AdsBuildSettings* buildSettings() const { return build_ ? &*build_ : nullptr; }

  AdMediationService& ads() { return *ads_; }
  AttributionService& attribution() { return *attribution_; }
  AnalyticsService& analytics() { return *analytics_; }
  AppServicesCheck& appServicesCheck() { return *check_; }

  // The local stand-ins while they serve; null once replaced.
  LocalAdProvider* localAds() { return localAds_; }
  LocalAttribution* localAttribution() { return localAttribution_; }
  LocalAnalytics* localAnalytics() { return localAnalytics_; }
  LocalAppServicesCheck* localAppServicesCheck() { return localCheck_; }

  // Other implementations (tests install recording fakes). Install before the ads manager
  // starts: it subscribes to the service it finds then. An installed LocalAdProvider is
  // stepped like the built-in one.
  void UseAds(std::unique_ptr<AdMediationService> s);
  void UseAttribution(std::unique_ptr<AttributionService> s);
  void UseAnalytics(std::unique_ptr<AnalyticsService> s);
  void UseAppServicesCheck(std::unique_ptr<AppServicesCheck> s);

  void OnPhase(FramePhase phase, float dt) override;
  // While a full-screen advert covers the screen.
  bool HoldsGameClock() const override;

 private:
  World& world_;
  std::optional<AdsBuildSettings> build_;
  std::unique_ptr<AdMediationService> ads_;
  std::unique_ptr<AttributionService> attribution_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<AppServicesCheck> check_;
  LocalAdProvider* localAds_ = nullptr;
  LocalAttribution* localAttribution_ = nullptr;
  LocalAnalytics* localAnalytics_ = nullptr;
  LocalAppServicesCheck* localCheck_ = nullptr;
};

}  // namespace sundae
