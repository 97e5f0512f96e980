/*
 * Keeps an interstitial and a rewarded video on hand and turns the ad service's callbacks into
 * events for the game. Control passes from Awake through Start to OnAdServiceReady, which asks for
 * the first loads. After that the callbacks drive the loading: a failed load schedules a retry,
 * and a closed or failed display asks for a replacement. The show methods display only what is
 * already loaded and request no load themselves. Each format counts its own failures, so trouble
 * with one does not slow the other.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/services/OutsideServices.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(AdsManager)

namespace {
// The four reward requests share this event name; the number sent with it tells them apart, so
// changing a number changes what the recorded events mean.
constexpr const char* kDesignEventName = "Ads";
constexpr float kDoubleCoinEvent = 1;
constexpr float kLegendaryUnlockEvent = 2;
constexpr float kShopCoinsEvent = 3;
constexpr float kReviveEvent = 4;
}  // namespace

// Exposes only the placement names to content. The unit identifiers are left out because Awake and
// Start take them from the build settings.
void AdsManager::Reflect(FieldSink& f) {
  f.Field("DoubleCoinEndlevelUnitId", DoubleCoinEndlevelUnitId);
  f.Field("LegendaryUnlockUnitId", LegendaryUnlockUnitId);
  f.Field("ReviveEndlevel", ReviveEndlevel);
  f.Field("ShopCoins", ShopCoins);
}

// ldexp(1, n) gives 2^n, so 3 failures wait 8 seconds, and 9 are clamped to 6 and wait 64. The
// load callbacks count the failure before asking, so their shortest wait is 2 seconds, not 1.
float AdsManager::RetryDelay(int32_t failures) { return std::ldexp(1.0f, std::clamp(failures, 0, 6)); }

// Looks the service up on each call instead of keeping a pointer, so a replaced service is picked
// up.
AdMediationService* AdsManager::Ads() const { return &world().Service<OutsideServices>().ads(); }

// ---------------------------------------------------------------- lifecycle

void AdsManager::Awake() {
  // The first instance of the run serves it. Counting the instances that exist finds the
  // survivor from an earlier scene load; a copy removes itself before its first frame.
  for (const auto& other : world().FindObjectsOfType<AdsManager>(true)) {
    if (other.Get() == this) continue;
    // The older object has the lower creation order. With orders 3 and 10, the instance numbered
    // 10 finds 3 and leaves, while 3 finds nothing lower and stays.
    if (other->gameObject()->createOrder() < gameObject()->createOrder()) {
      // Start tests this flag, so a copy starts no service even if its first frame still comes.
      m_isCopy = true;
      world().Destroy(gameObject());
      return;
    }
  }
  world().DontDestroyOnLoad(gameObject());
  // Without build settings the identifiers stay as they are; Start reports the problem.
  if (const AdsBuildSettings* build = world().Service<OutsideServices>().buildSettings()) {
    bannerAdUnitId = build->bannerAdUnitId;
    m_interstitalUnitId = build->interstitialAdUnitId;
    m_rvUnitId = build->rewardedAdUnitId;
  }
}

void AdsManager::Start() {
  if (m_isCopy) return;
  OutsideServices& services = world().Service<OutsideServices>();
  const AdsBuildSettings* build = services.buildSettings();
  // Leaving here, before anything is subscribed, keeps m_subscribedTo null, so OnDestroy has
  // nothing to undo.
  if (!build) {
    Log::Error("ads: the ads settings file was not loaded; the ad, attribution and analytics services are not started");
    return;
  }
  bannerAdUnitId = build->bannerAdUnitId;
  m_interstitalUnitId = build->interstitialAdUnitId;
  m_rvUnitId = build->rewardedAdUnitId;

  AdMediationService& ads = services.ads();
  // Subscribed before Initialize, so a service that reports ready during that call is still heard.
  ads.OnInitialized.Add(this, &AdsManager::OnAdServiceReady);
  m_subscribedTo = &ads;
  ads.SetServiceKey(build->serviceKey);
  ads.Initialize();

  services.attribution().Init(build->developerKey, "");
  services.attribution().Start();

  // The answer may come on another thread: it only logs or fetches the app instance.
  AppServicesCheck* check = &services.appServicesCheck();
  // The callback captures only the checker, not this component, so an answer that comes late or on
  // another thread touches none of its state.
  check->CheckAndFixDependencies([check](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      [[maybe_unused]] const auto* app = check->DefaultInstance();
    } else {
      Log::Error(std::string("Could not resolve all app-services dependencies: ") + ToString(status));
    }
  });

  services.analytics().Initialize();
}

void AdsManager::OnDestroy() {
  // Null for a copy and for an instance that found no build settings.
  if (!m_subscribedTo) return;
  // Only the service we subscribed to; a replaced one is gone with its handler lists.
  if (auto* services = world().FindService<OutsideServices>(); services && &services->ads() == m_subscribedTo) {
    m_subscribedTo->OnInitialized.Remove(this, &AdsManager::OnAdServiceReady);
    Subscribe(*m_subscribedTo, false);
  }
  m_subscribedTo = nullptr;
}

// ---------------------------------------------------------------- ready

void AdsManager::OnAdServiceReady() {
  // The callbacks are attached before the first loads, so no result is missed. OnInit comes last,
  // so its listeners find the banner created and the interstitial already requested.
  AdMediationService& ads = *Ads();
  ads.CreateBanner(bannerAdUnitId, AdMediationService::BannerPosition::BottomCenter);
  Subscribe(ads, true);
  m_subscribedTo = &ads;
  // Interstitial: its callbacks, then a load at once.
  LoadInterstitial();
  // Rewarded video: its callbacks, then a load one routine step later.
  StartCoroutine(LoadRewardedAdAfter(0));
  OnInit.Raise();
}

// One list serves both adding and removing, so a callback entered here is also released in
// OnDestroy. The lambda is generic because the events carry different arguments.
void AdsManager::Subscribe(AdMediationService& ads, bool add) {
  auto link = [this, add](auto& event, auto method) {
    if (add)
      event.Add(this, method);
    else
      event.Remove(this, method);
  };
  link(ads.OnInterstitialLoaded, &AdsManager::OnInterstitialLoaded);
  link(ads.OnInterstitialLoadFailed, &AdsManager::OnInterstitialLoadFailed);
  link(ads.OnInterstitialDisplayed, &AdsManager::OnInterstitialDisplayed);
  link(ads.OnInterstitialClicked, &AdsManager::OnInterstitialClicked);
  link(ads.OnInterstitialClosed, &AdsManager::OnInterstitialClosed);
  link(ads.OnInterstitialDisplayFailed, &AdsManager::OnInterstitialDisplayFailed);

  link(ads.OnRewardedLoaded, &AdsManager::OnRewardedLoaded);
  link(ads.OnRewardedLoadFailed, &AdsManager::OnRewardedLoadFailed);
  link(ads.OnRewardedDisplayed, &AdsManager::OnRewardedDisplayed);
  link(ads.OnRewardedClicked, &AdsManager::OnRewardedClicked);
  link(ads.OnRewardedRevenuePaid, &AdsManager::OnRewardedRevenuePaid);
  link(ads.OnRewardedClosed, &AdsManager::OnRewardedClosed);
  link(ads.OnRewardedDisplayFailed, &AdsManager::OnRewardedDisplayFailed);
  link(ads.OnRewardedRewardReceived, &AdsManager::OnRewardedRewardReceived);
}

// ---------------------------------------------------------------- banner and interstitial

void AdsManager::ShowBanner(bool status) {
  if (status)
    Ads()->ShowBanner(bannerAdUnitId);
  else
    Ads()->HideBanner(bannerAdUnitId);
}

void AdsManager::ShowIntertial() {
  AdMediationService& ads = *Ads();
  if (ads.IsInterstitialReady(m_interstitalUnitId)) ads.ShowInterstitial(m_interstitalUnitId);
}

void AdsManager::SetPlayerLevel(int32_t level) { Ads()->SetPlayerLevel(level); }

void AdsManager::LoadInterstitial() { Ads()->LoadInterstitial(m_interstitalUnitId); }

// Clears the streak, so the next failure waits 2 seconds again.
void AdsManager::OnInterstitialLoaded(const std::string&, const AdInfo&) { m_retryInterAttempt = 0; }

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
  ++m_retryInterAttempt;
  Invoke("LoadInterstitial", RetryDelay(m_retryInterAttempt), [this] { LoadInterstitial(); });
}

void AdsManager::OnInterstitialDisplayed(const std::string&, const AdInfo&) {}
void AdsManager::OnInterstitialClicked(const std::string&, const AdInfo&) {}

// A shown interstitial is used up, so the next is requested at once, without the retry delay.
void AdsManager::OnInterstitialClosed(const std::string&, const AdInfo&) { LoadInterstitial(); }

void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) { LoadInterstitial(); }

// ---------------------------------------------------------------- rewarded video

bool AdsManager::IsRVAdReady() const { return Ads()->IsRewardedReady(m_rvUnitId); }

bool AdsManager::IsRVAdReady(const std::string& placement) const {
  return IsRVAdReady() && !Ads()->IsRewardedPlacementCapped(placement);
}

void AdsManager::LoadRewardedAd() { Ads()->LoadRewarded(m_rvUnitId); }

// The delay is taken by value, so it stays valid while the routine is suspended.
Routine AdsManager::LoadRewardedAdAfter(float seconds) {
  co_await WaitSeconds{seconds};
  LoadRewardedAd();
}

void AdsManager::OnRewardedLoaded(const std::string&, const AdInfo&) { m_retryRVAttempt = 0; }

// The count keeps rising past 6, but RetryDelay holds the wait at 64 seconds.
void AdsManager::OnRewardedLoadFailed(const std::string& unitId, const AdError&) {
  OnRewardedAdError.Raise(unitId);
  ++m_retryRVAttempt;
  StartCoroutine(LoadRewardedAdAfter(RetryDelay(m_retryRVAttempt)));
}

void AdsManager::OnRewardedDisplayed(const std::string&, const AdInfo&) {}
void AdsManager::OnRewardedClicked(const std::string&, const AdInfo&) {}

void AdsManager::OnRewardedRevenuePaid(const std::string&, const AdInfo& info) { Log::Info(info.ToString()); }

// Raised on every close, even after a reward was granted, so listeners cannot read this event as a
// failure by itself. It carries the unit, not the placement.
void AdsManager::OnRewardedClosed(const std::string& unitId, const AdInfo&) {
  OnRewardedAdError.Raise(unitId);
  StartCoroutine(LoadRewardedAdAfter(0));
}

void AdsManager::OnRewardedDisplayFailed(const std::string& unitId, const AdError&, const AdInfo&) {
  OnRewardedAdError.Raise(unitId);
  StartCoroutine(LoadRewardedAdAfter(0));
}

// Passes on the placement, so a listener can tell which request earned the reward. The scene may
// rename placements, so compare with this component's fields, not with fixed text.
void AdsManager::OnRewardedRewardReceived(const std::string&, const AdInfo& info) {
  Log::Info(info.ToString());
  OnRewardedAdLoad.Raise(info.placement);
}

// ---------------------------------------------------------------- rewarded requests

void AdsManager::ShowDoubleCoinRewardedAd(float delay) {
  // Sent before the delay and the readiness check, so the event counts requests, not videos shown.
  SendDesignEvent(kDoubleCoinEvent);
  // Readiness is checked only when the delay ends: with a delay of 1.5, a video that loads after 1
  // second can still be shown.
  Invoke("showDoubleCoinRewardedAd", delay, [this] { showDoubleCoinRewardedAd(); });
}

void AdsManager::showDoubleCoinRewardedAd() { ShowRewardedWithPlacement(DoubleCoinEndlevelUnitId); }

void AdsManager::ShowLegendaryUnlockRewardedAd() {
  SendDesignEvent(kLegendaryUnlockEvent);
  ShowRewardedWithPlacement(LegendaryUnlockUnitId);
}

void AdsManager::ShowShopCoinRewardedAd() {
  SendDesignEvent(kShopCoinsEvent);
  ShowRewardedWithPlacement(ShopCoins);
}

void AdsManager::ShowReviveRewardedAd() {
  SendDesignEvent(kReviveEvent);
  ShowRewardedWithPlacement(ReviveEndlevel);
}

// When no video is ready or the placement is capped, nothing is shown and no event is raised here,
// so a caller that waits for an answer has to ask IsRVAdReady first.
void AdsManager::ShowRewardedWithPlacement(const std::string& placement) {
  if (IsRVAdReady(placement)) Ads()->ShowRewarded(m_rvUnitId, placement);
}

void AdsManager::SendDesignEvent(float value) {
  world().Service<OutsideServices>().analytics().DesignEvent(kDesignEventName, value);
}

}  // namespace sundae
