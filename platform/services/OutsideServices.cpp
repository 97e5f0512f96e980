/*
 * Owns one implementation of each outside service and starts with the local ones. Beside each
 * owning pointer it keeps a plain pointer to the local type, through which Configure and OnPhase
 * reach what the interfaces do not offer. Replacing a service must therefore update both together.
 */
#include "platform/services/OutsideServices.h"

#include "platform/services/AdsSettingsFile.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAppServicesCheck.h"
#include "platform/services/LocalAttribution.h"

namespace sundae {

OutsideServices::OutsideServices(World& world) : world_(world) {
  auto ads = std::make_unique<LocalAdProvider>(world_);
  // The plain pointer is taken before the move, which leaves the unique_ptr empty.
  localAds_ = ads.get();
  ads_ = std::move(ads);
  auto attribution = std::make_unique<LocalAttribution>();
  localAttribution_ = attribution.get();
  attribution_ = std::move(attribution);
  auto analytics = std::make_unique<LocalAnalytics>(world_);
  localAnalytics_ = analytics.get();
  analytics_ = std::move(analytics);
  auto check = std::make_unique<LocalAppServicesCheck>();
  localCheck_ = check.get();
  check_ = std::move(check);
}

OutsideServices::~OutsideServices() = default;

std::string OutsideServices::LoadSettingsFile(const std::string& path) {
  AdsSettings settings;
  std::string error = AdsSettingsFile::Read(path, settings);
  // After a failed read the earlier settings stay in force.
  if (error.empty()) Configure(settings);
  return error;
}

void OutsideServices::Configure(const AdsSettings& settings) {
  build_ = settings.build;
  if (localAds_) localAds_->Configure(settings.local);
}

void OutsideServices::UseAds(std::unique_ptr<AdMediationService> s) {
  // Null for any other kind of provider, so Configure and OnPhase then skip it.
  localAds_ = dynamic_cast<LocalAdProvider*>(s.get());
  ads_ = std::move(s);
}
void OutsideServices::UseAttribution(std::unique_ptr<AttributionService> s) {
  localAttribution_ = nullptr;
  attribution_ = std::move(s);
}
void OutsideServices::UseAnalytics(std::unique_ptr<AnalyticsService> s) {
  localAnalytics_ = nullptr;
  analytics_ = std::move(s);
}
void OutsideServices::UseAppServicesCheck(std::unique_ptr<AppServicesCheck> s) {
  // Cleared whatever is installed, so OnPhase steps only the built-in check.
  localCheck_ = nullptr;
  check_ = std::move(s);
}

bool OutsideServices::HoldsGameClock() const { return ads_ && ads_->IsFullScreenAdShowing(); }

void OutsideServices::OnPhase(FramePhase phase, float) {
  // One step a frame, however many phases the world reports.
  if (phase != FramePhase::FrameBegin) return;
  if (localCheck_) localCheck_->Tick();
  if (localAds_) localAds_->Tick();
}

}  // namespace sundae
