#include "bot/AutoplayTally.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"

namespace sundae {

namespace {

// Hundredths of a second: the lines stay short.
double Hundredths(double seconds) { return std::round(seconds * 100.0) / 100.0; }

}  // namespace

void AutoplayTally::OnPhase(FramePhase phase, float) {
  // The draw phase runs in every frame, held or not: what a player would see now.
  if (phase != FramePhase::Draw) return;
  LookAtAdvert();
  LookAtCoins();
}

void AutoplayTally::LookAtAdvert() {
  OutsideServices* services = world_.FindService<OutsideServices>();
  LocalAdProvider* ads = services ? services->localAds() : nullptr;
  const FullScreenAd* ad = ads ? ads->showing() : nullptr;
  if (!ad) {
    advertShownAt_.reset();
    return;
  }
  if (advertShownAt_ && *advertShownAt_ == ad->shownAt) return;  // still the same advert
  advertShownAt_ = ad->shownAt;
  const bool interstitial = ad->format == FullScreenAd::Format::Interstitial;
  const std::string kind = interstitial ? "interstitial" : (ad->placement.empty() ? "rewarded" : ad->placement);
  ++span_.adverts[kind];
  span_.advertsAt[kind].push_back(Hundredths(ad->shownAt - start_));
}

void AutoplayTally::LookAtCoins() {
  if (!manager_) manager_ = world_.FindObjectOfType<DataManager>();
  const PlayerData* progress = manager_ ? manager_->PlayerData() : nullptr;
  // Before the progress file has been read the balance is the starting record's, not the player's.
  if (!progress || !progress->m_firstTimeLoadFile) return;
  const int now = progress->Coins();
  if (coins_) {
    if (now > *coins_) span_.coinsGained += now - *coins_;
    if (now < *coins_) span_.coinsSpent += *coins_ - now;
  }
  coins_ = now;
}

AutoplaySpan AutoplayTally::Take() {
  AutoplaySpan span = std::move(span_);
  span_ = AutoplaySpan{};
  const double now = world_.unscaledTime();
  span.seconds = Hundredths(now - spanStart_);
  spanStart_ = now;
  return span;
}

}  // namespace sundae
