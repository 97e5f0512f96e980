/*
 * Plays the part of an ad network inside the game: it grants or refuses loads by chance, puts one
 * full-screen advert at a time on screen and reports through the service's events. Load and Show
 * change state at once but put their callbacks in a queue, which Tick delivers on a later frame.
 * Tick also runs the countdown and grants the reward. Initialize must have completed before a load
 * can succeed, and a show uses up the loaded advert. Times are unscaled world time, and the caps
 * are left to AdPacing.
 */
#include "platform/services/LocalAdProvider.h"

#include <algorithm>

#include "platform/World.h"

namespace sundae {

namespace {
constexpr const char* kNetwork = "Local";
}

// Keeps a reference, so the world must outlive the provider. Configure runs here to hand the
// default settings to the pacing.
LocalAdProvider::LocalAdProvider(World& world) : world_(world) { Configure(settings_); }

// Restarts the random stream and replaces the pacing's limits, but not its history of asks and
// shows.
void LocalAdProvider::Configure(const LocalAdProviderSettings& settings) {
  settings_ = settings;
  streamSeeded_ = false;  // reseeded at the next draw
  AdPacingSettings pacing;
  pacing.minGapSeconds = settings.interstitialMinGap;
  pacing.noneBeforeSeconds = settings.interstitialNoneBefore;
  pacing.noneBeforeOpportunities = settings.interstitialNoneBeforeLevels;
  pacing.fromPlayerLevel = settings.interstitialFromLevel;
  pacing.rewardedMinGapSeconds = settings.rewardedMinGap;
  pacing.fullScreenMinGapSeconds = settings.fullScreenMinGap;
  pacing_.Configure(pacing);
}

// Reads the pacing file on first use, when the world's data folder is asked for. Go through this
// method rather than `pacing_` for asks and shows: saving before the read would overwrite the
// player's history. Without a data folder the pacing stays in memory.
AdPacing& LocalAdProvider::Pacing() const {
  if (!pacingRead_) {
    pacingRead_ = true;
    const std::string& dir = world_.dataDir();
    pacing_.UseFile(dir.empty() ? std::string() : dir + "/" + AdPacing::kFileName);
  }
  return pacing_;
}

// Refuses a value outside the valid range and keeps the old one. Loads already under way are
// unaffected, as their outcome was drawn when they were requested.
bool LocalAdProvider::SetFillRate(float fillRate) {
  if (!LocalAdProviderSettings::ValidChance(fillRate)) return false;
  settings_.fillRate = fillRate;
  return true;
}

bool LocalAdProvider::SetDisplayFailRate(float rate) {
  if (!LocalAdProviderSettings::ValidChance(rate)) return false;
  settings_.displayFailRate = rate;
  return true;
}

// ---------------------------------------------------------------- start-up and banner

void LocalAdProvider::Initialize() {
  if (initializing_ || initialized_) return;  // the ready notification comes once per run
  initializing_ = true;
  Queue(settings_.initLatency, [this] {
    initialized_ = true;
    OnInitialized.Raise();
  });
}

void LocalAdProvider::CreateBanner(const std::string& unitId, BannerPosition position) {
  // Creating a unit again replaces its banner and so resets its visibility. The position is shared
  // by all banners.
  banners_[unitId] = Banner{};
  bannerPosition_ = position;
}

void LocalAdProvider::ShowBanner(const std::string& unitId) {
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.visible = true;
}

void LocalAdProvider::HideBanner(const std::string& unitId) {
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.visible = false;
}

bool LocalAdProvider::BannerVisible() const {
  return std::any_of(banners_.begin(), banners_.end(), [](const auto& b) { return b.second.visible; });
}

// ---------------------------------------------------------------- loading

void LocalAdProvider::LoadInterstitial(const std::string& unitId) { Load(Kind::Interstitial, unitId); }
void LocalAdProvider::LoadRewarded(const std::string& unitId) { Load(Kind::Rewarded, unitId); }

bool LocalAdProvider::IsInterstitialReady(const std::string& unitId) const {
  auto it = interstitials_.find(unitId);
  if (it == interstitials_.end() || !it->second.ready) return false;
  // Reached only with an advert loaded, so an ask without one is not counted. Otherwise each call
  // counts as an opportunity, so ask once per finished level. Show does not test the interstitial
  // caps again.
  return Pacing().AllowsInterstitial(world_.unscaledTime());
}

void LocalAdProvider::SetPlayerLevel(int level) { Pacing().SetPlayerLevel(level); }

bool LocalAdProvider::IsRewardedReady(const std::string& unitId) const {
  auto it = rewarded_.find(unitId);
  return it != rewarded_.end() && it->second.ready;
}

bool LocalAdProvider::IsRewardedPlacementCapped(const std::string& placement) const {
  return !Pacing().AllowsRewarded(placement, world_.unscaledTime());
}

// A request for a unit that is loading or ready gets no callback of its own. One made before
// start-up has completed fails on a later frame and leaves the unit idle, so it can be tried
// again.
void LocalAdProvider::Load(Kind kind, const std::string& unitId) {
  ++loadRequests_;
  const bool inter = kind == Kind::Interstitial;
  Unit& unit = inter ? interstitials_[unitId] : rewarded_[unitId];
  if (unit.loading || unit.ready) return;  // one advert per unit at a time
  const AdInfo info = InfoFor(kind, unitId, "");
  if (!initialized_) {
    Queue(0, [this, inter, unitId] {
      const AdError error{AdError::kInternal, "the ad service is not initialised"};
      if (inter)
        OnInterstitialLoadFailed.Raise(unitId, error);
      else
        OnRewardedLoadFailed.Raise(unitId, error);
    });
    return;
  }
  unit.loading = true;
  // Drawn at the request rather than at delivery, so results depend on the order of requests and
  // not on latency.
  const bool fills = Draw(settings_.fillRate);
  Queue(settings_.loadLatency, [this, inter, unitId, fills, info] {
    Unit& u = inter ? interstitials_[unitId] : rewarded_[unitId];
    u.loading = false;
    u.ready = fills;
    if (fills) {
      if (inter)
        OnInterstitialLoaded.Raise(unitId, info);
      else
        OnRewardedLoaded.Raise(unitId, info);
    } else {
      const AdError error{AdError::kNoFill, "no fill"};
      if (inter)
        OnInterstitialLoadFailed.Raise(unitId, error);
      else
        OnRewardedLoadFailed.Raise(unitId, error);
    }
  });
}

// ---------------------------------------------------------------- showing

void LocalAdProvider::ShowInterstitial(const std::string& unitId) { Show(Kind::Interstitial, unitId, ""); }

void LocalAdProvider::ShowRewarded(const std::string& unitId, const std::string& placement) {
  Show(Kind::Rewarded, unitId, placement);
}

// Checks go from the cheapest refusal to the final one. The first three leave a loaded advert in
// place and use no random draw. Once `ready` is cleared the advert is spent, even if the display
// draw then fails, and the unit has to be loaded again.
void LocalAdProvider::Show(Kind kind, const std::string& unitId, const std::string& placement) {
  const bool inter = kind == Kind::Interstitial;
  const AdInfo info = InfoFor(kind, unitId, placement);
  auto fail = [this, inter, unitId, info](AdError error) {
    Queue(0, [this, inter, unitId, info, error] {
      if (inter)
        OnInterstitialDisplayFailed.Raise(unitId, error, info);
      else
        OnRewardedDisplayFailed.Raise(unitId, error, info);
    });
  };
  if (showing_) return fail({AdError::kDisplayFailed, "another advert is on screen"});
  Unit& unit = inter ? interstitials_[unitId] : rewarded_[unitId];
  if (!unit.ready) return fail({AdError::kNotReady, "no advert is loaded"});
  // A capped placement keeps its loaded video for the next placement that may show it.
  if (!inter && IsRewardedPlacementCapped(placement)) return fail({AdError::kNotReady, "the placement is capped"});
  unit.ready = false;  // an advert is shown once
  if (Draw(settings_.displayFailRate)) return fail({AdError::kDisplayFailed, "the advert could not be shown"});

  FullScreenAd ad;
  ad.format = FormatOf(kind);
  ad.unitId = unitId;
  ad.placement = placement;
  ad.duration = settings_.showDuration;
  ad.shownAt = world_.unscaledTime();
  ad.secondsLeft = settings_.showDuration;
  // Set at once, so a second show in the same frame is refused although the displayed event has
  // not been raised yet.
  showing_ = ad;
  // Keeps an advert of zero duration from finishing in the frame it was shown.
  showFrame_ = world_.frameCount();
  // Only shows that really start are recorded; failed ones do not start a gap.
  if (inter)
    Pacing().InterstitialShown(world_.unscaledTime());
  else
    Pacing().RewardedShown(placement, world_.unscaledTime());
  Queue(0, [this, inter, unitId, info] {
    if (inter) {
      OnInterstitialDisplayed.Raise(unitId, info);
    } else {
      OnRewardedDisplayed.Raise(unitId, info);
      OnRewardedRevenuePaid.Raise(unitId, info);
    }
  });
}

// May come before the countdown ends. A rewarded video closed early gives no reward, because only
// Tick grants it, at zero.
void LocalAdProvider::Close() {
  if (showing_) FinishShow();
}

void LocalAdProvider::Click() {
  if (!showing_) return;
  const bool inter = showing_->format == FullScreenAd::Format::Interstitial;
  // Copied because the advert may be closed before the event is delivered.
  const std::string unitId = showing_->unitId;
  const AdInfo info = InfoFor(inter ? Kind::Interstitial : Kind::Rewarded, unitId, showing_->placement);
  Queue(0, [this, inter, unitId, info] {
    if (inter)
      OnInterstitialClicked.Raise(unitId, info);
    else
      OnRewardedClicked.Raise(unitId, info);
  });
}

// Needs an advert on screen. The details are copied before the reset destroys them, and the screen
// is free by the time the closed event arrives, so its handler can show another advert.
void LocalAdProvider::FinishShow() {
  const bool inter = showing_->format == FullScreenAd::Format::Interstitial;
  const std::string unitId = showing_->unitId;
  const AdInfo info = InfoFor(inter ? Kind::Interstitial : Kind::Rewarded, unitId, showing_->placement);
  showing_.reset();
  Queue(0, [this, inter, unitId, info] {
    if (inter)
      OnInterstitialClosed.Raise(unitId, info);
    else
      OnRewardedClosed.Raise(unitId, info);
  });
}

// ---------------------------------------------------------------- frame

void LocalAdProvider::Tick() {
  const double now = world_.unscaledTime();
  const uint64_t frame = world_.frameCount();

  // Callbacks that are due, in the order they were queued; what they queue waits.
  std::vector<Pending> due;
  std::vector<Pending> later;
  // Both conditions must hold. A load requested in frame 10 at 2.0 seconds with a latency of 1 is
  // delivered in the first later frame at 3.0 or beyond. The tiny slack absorbs rounding in the
  // added times.
  for (Pending& p : pending_) (p.due <= now + 1e-9 && p.afterFrame < frame ? due : later).push_back(std::move(p));
  // Replaced before anything is delivered, so callbacks can add to the queue without disturbing
  // the loop over `due`.
  pending_ = std::move(later);
  for (Pending& p : due) p.deliver();

  // The countdown of the advert on screen.
  if (!showing_) return;
  // Worked out afresh from the start time, so errors do not add up: shown at 10 for 5 seconds, it
  // has 3 left at 12 and is held at 0 from 15 on.
  showing_->secondsLeft = static_cast<float>(std::max(0.0, showing_->shownAt + showing_->duration - now));
  if (showing_->secondsLeft > 0 || frame <= showFrame_) return;
  if (showing_->format == FullScreenAd::Format::Rewarded && !showing_->rewardGranted) {
    // Set before the event, so the reward comes once even if the advert stays open for many
    // frames.
    showing_->rewardGranted = true;
    const std::string unitId = showing_->unitId;
    const AdInfo info = InfoFor(Kind::Rewarded, unitId, showing_->placement);
    OnRewardedRewardReceived.Raise(unitId, info);
  }
  // Tested again because the reward's handler may have closed the advert. Without automatic
  // closing it stays until Close is called.
  if (showing_ && autoClose_) FinishShow();
}

void LocalAdProvider::Queue(float delay, std::function<void()> deliver) {
  // A negative delay counts as zero. Storing the current frame is what makes even a zero delay
  // wait for a later one.
  pending_.push_back({world_.unscaledTime() + std::max(0.0f, delay), world_.frameCount(), std::move(deliver)});
}

AdInfo LocalAdProvider::InfoFor(Kind kind, const std::string& unitId, const std::string& placement) const {
  AdInfo info;
  info.adUnitId = unitId;
  info.format = kind == Kind::Interstitial ? "INTER" : "REWARDED";
  info.networkName = kNetwork;
  info.placement = placement;
  return info;
}

FullScreenAd::Format LocalAdProvider::FormatOf(Kind kind) {
  return kind == Kind::Interstitial ? FullScreenAd::Format::Interstitial : FullScreenAd::Format::Rewarded;
}

// splitmix64: a small stream of its own, so advert draws never shift the game's draws. It
// starts from the provider's seed and the run's seed as they are at the first draw, so a run
// with another seed sees other fills and the same seed repeats them.
bool LocalAdProvider::Draw(float chance) {
  if (!streamSeeded_) {
    // Mixed at the first draw, not in Configure, so the run's seed can still be set in between.
    randomState_ = settings_.seed * 0xD1B54A32D192ED03ull ^ world_.random().CurrentSeed();
    streamSeeded_ = true;
  }
  uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly, and dividing by 2 to the power 53 keeps the result below
  // 1. So a chance of 1 always succeeds and 0 never does, yet both use up a draw, and changing a
  // rate does not shift the numbers that follow.
  const double unit = static_cast<double>(z >> 11) / 9007199254740992.0;  // [0, 1)
  return unit < static_cast<double>(chance);
}

}  // namespace sundae
