/*
 * Looks up the local ad provider in the world and paints its current advert in viewport pixels,
 * using the boxes that LayoutAds returns. Shapes go through the painter between Begin and End, and
 * each text goes through the label pass after the End of the shapes it lies on. The provider's
 * state is read afresh on each call, so the countdown, ring and hint follow it without any state
 * kept here.
 */
#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "render/AdLayout.h"
#include "render/UiPainter.h"
#include "render/UiPass.h"

namespace sundae::render {

namespace {

const Vec4 kWhite(1, 1, 1, 1);

void Box(UiPainter& painter, const Mat4& toClip, const Vec4& box, Vec4 color,
         SpriteShape shape = SpriteShape::Rectangle, float radius = 0) {
  QuadStyle s;
  s.color = color;
  s.shape = shape;
  s.cornerRadius = radius;
  painter.Quad(toClip, Vec2(box.x, box.y), Vec2(box.z, box.w), Vec2(box.z - box.x, box.w - box.y), s);
}

// Null when the world has no OutsideServices or when that service has no local provider; both
// callers take null to mean that there is nothing to show.
LocalAdProvider* LocalAds(World& world) {
  auto* services = world.FindService<OutsideServices>();
  return services ? services->localAds() : nullptr;
}

}  // namespace

bool AdOverlay::Covers(World& world) {
  LocalAdProvider* ads = LocalAds(world);
  return ads && ads->showing();
}

void AdOverlay::Draw(World& world, const Viewport& vp, const std::string& pausedLine) {
  LocalAdProvider* ads = LocalAds(world);
  if (!ads || (!ads->BannerVisible() && !ads->showing())) return;
  const AdLayout layout = LayoutAds(vp, ads->bannerPosition() == AdMediationService::BannerPosition::TopCenter,
                                    world.Service<Screen>().safeInsets());
  // One unit is one pixel with the origin at the bottom left, so the layout's boxes can be passed
  // to the painter as they stand.
  const Mat4 toClip = glm::ortho(0.0f, static_cast<float>(vp.width), 0.0f, static_cast<float>(vp.height));
  const float unit = static_cast<float>(std::min(vp.width, vp.height));

  // A full-screen advert takes the place of the banner, so the two are not drawn in the same call.
  if (ads->BannerVisible() && !ads->showing()) {
    painter_.Begin(false);
    Box(painter_, toClip, layout.banner, Vec4(0.12f, 0.12f, 0.16f, 0.92f));
    painter_.End();
    const float h = layout.bannerAdvert.w - layout.bannerAdvert.y;
    // The text size follows the advert's height: 50 pixels high gives size 20.
    labels_.DrawLabel("Advertisement", layout.bannerAdvert, static_cast<int>(h * 0.4f), false,
                      Vec4(0.85f, 0.85f, 0.9f, 1), 4, vp);
  }
  if (const FullScreenAd* ad = ads->showing()) {
    const bool rewarded = ad->format == FullScreenAd::Format::Rewarded;
    painter_.Begin(false);
    Box(painter_, toClip, Vec4(0, 0, vp.width, vp.height),
        rewarded ? Vec4(0.1f, 0.2f, 0.35f, 1) : Vec4(0.2f, 0.1f, 0.3f, 1));
    Box(painter_, toClip, layout.closeButton, Vec4(1, 1, 1, 0.9f), SpriteShape::Ellipse);
    painter_.End();
    labels_.DrawLabel("x", layout.closeButton, static_cast<int>((layout.closeButton.w - layout.closeButton.y) * 0.7f),
                      true, Vec4(0.2f, 0.1f, 0.3f, 1), 4, vp);
    labels_.DrawLabel(rewarded ? "Rewarded video" : "Advertisement", layout.title, static_cast<int>(unit * 0.09f), true,
                      kWhite, 4, vp);
    // Rounded up, so 4.2 seconds left reads 5, and 0 is reached only when the time has fully run
    // out. From then on the ring is skipped and the number's label is empty.
    const int seconds = static_cast<int>(std::ceil(ad->secondsLeft));
    if (seconds > 0) {
      // The ring around the countdown empties as the advert runs.
      const Vec4& c = layout.countdown;
      // The radius is 0.42 of the box's shorter side, which leaves a small gap around the ring. A
      // 400 x 160 countdown box gives a radius of 67.2 and a hole of about 55.1.
      const float r = std::min(c.z - c.x, c.w - c.y) * 0.42f;
      const Vec2 mid((c.x + c.z) * 0.5f, (c.y + c.w) * 0.5f);
      const Vec4 ring(mid.x - r, mid.y - r, mid.x + r, mid.y + r);
      const Vec4 hole(mid.x - r * 0.82f, mid.y - r * 0.82f, mid.x + r * 0.82f, mid.y + r * 0.82f);
      painter_.Begin(false);
      // Three layers make the ring, and their order matters: a faint full disc, the bright arc
      // over it, then a smaller disc that covers the middle.
      Box(painter_, toClip, ring, Vec4(1, 1, 1, 0.2f), SpriteShape::Ellipse);
      QuadStyle arc;
      arc.color = Vec4(1, 0.78f, 0.16f, 1);
      arc.shape = SpriteShape::Ellipse;
      arc.fill = FillMethod::Radial360;
      arc.fillOrigin = 2;
      // With 3 of 12 seconds left a quarter of the ring remains. A duration of zero gives an empty
      // ring instead of a division by zero, and the clamp keeps odd times within a full turn.
      arc.fillAmount = ad->duration > 0 ? std::clamp(ad->secondsLeft / ad->duration, 0.0f, 1.0f) : 0.0f;
      painter_.Quad(toClip, Vec2(ring.x, ring.y), Vec2(ring.z, ring.w), Vec2(ring.z - ring.x, ring.w - ring.y), arc);
      // This must be the same colour as the full-screen panel above, or the hole would show as a
      // disc of its own.
      Box(painter_, toClip, hole, rewarded ? Vec4(0.1f, 0.2f, 0.35f, 1) : Vec4(0.2f, 0.1f, 0.3f, 1),
          SpriteShape::Ellipse);
      painter_.End();
    }
    labels_.DrawLabel(seconds > 0 ? std::to_string(seconds) : "", layout.countdown, static_cast<int>(unit * 0.2f), true,
                      kWhite, 4, vp);
    // The pause message wins over the others. A rewarded advert reports the reward as soon as it
    // is granted, even if seconds remain, or once the countdown is over.
    std::string hint;
    if (!pausedLine.empty())
      hint = "Paused: " + pausedLine;
    else if (rewarded)
      hint = ad->rewardGranted || seconds <= 0 ? "Reward earned: close the video" : "Watch to the end for the reward";
    else
      hint = seconds > 0 ? "The game continues after the advert" : "Close the advert to continue";
    labels_.DrawLabel(hint, layout.hint, static_cast<int>(unit * 0.045f), false, Vec4(0.9f, 0.9f, 0.95f, 1), 4, vp);
  }
}

}  // namespace sundae::render
