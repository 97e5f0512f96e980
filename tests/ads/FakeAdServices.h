/*
 * Lets a test drive the ads manager by hand and read back what it asked for. The four fakes share
 * one Journal, so its single list shows the order of calls across services as well as within one.
 * None of them answers a request by itself: the test sets the readiness flags and capped
 * placements, raises the inherited events and calls the stored check callback. Readiness and cap
 * queries are not recorded. The World and the Journal are held by reference and must outlive their
 * users.
 */
#pragma once
// Recording stand-ins for the outside services: every call the ads manager makes is written
// to one shared journal (with the world time), and the test raises the service callbacks
// itself, as the real services would on the main thread.
#include <set>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppServicesCheck.h"
#include "platform/services/AttributionService.h"

namespace sundae::test {

struct JournalEntry {
  std::string call;
  double time;
};

class Journal {
 public:
  explicit Journal(World& world) : world_(world) {}
  void Add(std::string call) { entries_.push_back({std::move(call), world_.time()}); }
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.call);
    return out;
  }
  // Times of the calls that start with `prefix`.
  std::vector<double> TimesOf(const std::string& prefix) const {
    std::vector<double> out;
    // Matching at position 0 only tests the start, so "ads.inter.load" also finds entries that go
    // on with a unit id or a note.
    for (auto& e : entries_)
      if (e.call.rfind(prefix, 0) == 0) out.push_back(e.time);
    return out;
  }
  int Count(const std::string& prefix) const { return static_cast<int>(TimesOf(prefix).size()); }
  void Clear() { entries_.clear(); }

 private:
  World& world_;
  std::vector<JournalEntry> entries_;
};

class FakeAdService : public AdMediationService {
 public:
  explicit FakeAdService(Journal& j) : j_(j) {}
  void SetServiceKey(const std::string& key) override {
    serviceKey = key;
    // The note shows whether the manager had subscribed before handing over its key; the key
    // itself stays out of the journal.
    j_.Add(OnInitialized.HasHandlers() ? "ads.key (ready handler subscribed)" : "ads.key");
  }
  // Does not raise OnInitialized; the test does that when it wants the service ready.
  void Initialize() override { j_.Add("ads.initialize"); }
  void CreateBanner(const std::string& unitId, BannerPosition p) override {
    j_.Add("ads.banner.create " + unitId + (p == BannerPosition::BottomCenter ? " bottom-centre" : " top-centre"));
  }
  void ShowBanner(const std::string& unitId) override { j_.Add("ads.banner.show " + unitId); }
  void HideBanner(const std::string& unitId) override { j_.Add("ads.banner.hide " + unitId); }
  void LoadInterstitial(const std::string& unitId) override {
    j_.Add("ads.inter.load " + unitId + (OnInterstitialClosed.HasHandlers() ? " (callbacks subscribed)" : ""));
  }
  // Ignores the unit id. Showing does not reset the flag, so a test must clear it to mimic a
  // used-up advert.
  bool IsInterstitialReady(const std::string&) const override { return interReady; }
  void ShowInterstitial(const std::string& unitId) override { j_.Add("ads.inter.show " + unitId); }
  void SetPlayerLevel(int level) override { j_.Add("ads.level " + std::to_string(level)); }
  void LoadRewarded(const std::string& unitId) override {
    j_.Add("ads.rv.load " + unitId + (OnRewardedRewardReceived.HasHandlers() ? " (callbacks subscribed)" : ""));
  }
  bool IsRewardedReady(const std::string&) const override { return rvReady; }
  bool IsRewardedPlacementCapped(const std::string& placement) const override {
    return cappedPlacements.count(placement) > 0;
  }
  void ShowRewarded(const std::string& unitId, const std::string& placement) override {
    j_.Add("ads.rv.show " + unitId + " " + placement);
  }

  std::string serviceKey;
  bool interReady = false;
  bool rvReady = false;
  std::set<std::string> cappedPlacements;

 private:
  Journal& j_;
};

class FakeAttribution : public AttributionService {
 public:
  explicit FakeAttribution(Journal& j) : j_(j) {}
  void Init(const std::string& developerKey, const std::string& appId) override {
    // The parameter hides the member of the same name, so this-> is needed to reach the member.
    this->developerKey = developerKey;
    j_.Add("attribution.init appId='" + appId + "'");
  }
  void Start() override { j_.Add("attribution.start"); }
  std::string developerKey;

 private:
  Journal& j_;
};

class FakeAnalytics : public AnalyticsService {
 public:
  explicit FakeAnalytics(Journal& j) : j_(j) {}
  void Initialize() override { j_.Add("analytics.initialize"); }
  void DesignEvent(const std::string& name, float value) override {
    // The cast drops the fraction: 2.0 is written as "2" rather than "2.000000", and 2.7 would be
    // "2" as well.
    j_.Add("analytics.design " + name + " " + std::to_string(static_cast<int>(value)));
  }

 private:
  Journal& j_;
};

class FakeAppServicesCheck : public AppServicesCheck {
 public:
  explicit FakeAppServicesCheck(Journal& j) : j_(j) {}
  void CheckAndFixDependencies(Done done) override {
    j_.Add("check.start");
    // Kept and not called, so the test picks when the check ends; a second call replaces the first
    // callback.
    this->done = std::move(done);
  }
  const AppInstance* DefaultInstance() override {
    j_.Add("check.instance");
    // Points into the fake, so it is valid only while the fake lives.
    return &instance;
  }
  Done done;
  AppInstance instance{"[DEFAULT]"};

 private:
  Journal& j_;
};

}  // namespace sundae::test
