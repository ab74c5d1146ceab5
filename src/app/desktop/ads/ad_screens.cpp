/*
 * Describes the ads now on screen and routes presses to them. Each view is built afresh from the
 * simulated services and the caller's clock, so no countdown is stored here. A press is tested
 * against a view built the same way as the drawn one, which keeps the close button's picture and
 * its hit area in step.
 */
#include "app/desktop/ads/ad_screens.h"

#include <algorithm>
#include <cmath>

#include "host/services/simulated_services.h"

namespace bf {

namespace {

constexpr Rect kCloseButton{{kReferenceWidth - 190, kReferenceHeight - 190}, {kReferenceWidth - 40, kReferenceHeight - 40}};

AdScreenView::FullScreen fullScreen(AdScreenView::Kind kind, std::string placement, double shownAt, double length,
                                    bool closable, double now) {
  AdScreenView::FullScreen f;
  f.kind = kind;
  f.title = kind == AdScreenView::Kind::Rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
  f.placement = std::move(placement);
  const double elapsed = std::max(0.0, now - shownAt);
  const double left = std::max(0.0, length - elapsed);
  // Rounds up, so 2.1 seconds left shows 3; the tiny subtraction stops floating-point noise just
  // above 3 from showing 4.
  f.secondsLeft = static_cast<int>(std::ceil(left - 1e-9));
  // An ad of zero length counts as finished, which also avoids dividing by zero.
  f.progress = length > 0 ? static_cast<float>(std::min(1.0, elapsed / length)) : 1.0f;
  f.closeShown = closable;
  f.closeButton = kCloseButton;
  return f;
}

}  // namespace

AdScreens::AdScreens(SimulatedServices& services, std::optional<AdScreenSettings> viewer)
    : services_(services), viewer_(viewer.has_value()) {
  if (!viewer) return;
  services_.ads.setViewerControlled(true);
  services_.ads.setAdDuration(MediatedFormat::Interstitial, viewer->interstitialSeconds);
  services_.ads.setAdDuration(MediatedFormat::Rewarded, viewer->rewardedSeconds);
  services_.appOpen.setViewerControlled(true);
  services_.appOpen.setAdDuration(viewer->appOpenSeconds);
}

AdScreenView AdScreens::view(double realTime) const {
  AdScreenView v;
  // An ad from the mediation comes first; the app-open ad is looked at only when there is none.
  if (auto ad = services_.ads.onScreen()) {
    const bool rewarded = ad->format == MediatedFormat::Rewarded;
    v.fullScreen = fullScreen(rewarded ? AdScreenView::Kind::Rewarded : AdScreenView::Kind::Interstitial,
                              ad->placement, ad->shownAt, ad->length, viewer_ && services_.ads.viewerCanClose(),
                              realTime);
  } else if (auto left = services_.appOpen.secondsLeft()) {
    const double length = services_.appOpen.lengthOnScreen().value_or(0);
    // The start is worked back from the time left: length 3 with 1 left at time 20 gives 18. The
    // close button waits for the countdown to end, within the same tolerance as the rounding.
    v.fullScreen = fullScreen(AdScreenView::Kind::AppOpen, "app open", realTime - (length - *left), length,
                              viewer_ && *left <= 1e-9, realTime);
  }
  if (const SimAdMediation::Banner* b = services_.ads.visibleBanner()) {
    v.banner = b->position == BannerPosition::TopCenter
                   ? Rect{{0, kReferenceHeight - kBannerHeight}, {kReferenceWidth, kReferenceHeight}}
                   : Rect{{0, 0}, {kReferenceWidth, kBannerHeight}};
    // A fully transparent background leaves the view's default grey in place.
    if (b->background.a > 0) v.bannerColor = b->background;
  }
  return v;
}

bool AdScreens::press(Vec2 point, double realTime) {
  if (!viewer_) return false;  // a script's ads end on their own
  const AdScreenView v = view(realTime);
  if (!v.fullScreen) return v.banner && v.banner->contains(point);  // a tap on the banner stays with the banner
  // Anywhere else on the ad, or before the button is up, the press is swallowed without effect.
  if (v.fullScreen->closeShown && v.fullScreen->closeButton.contains(point)) {
    if (v.fullScreen->kind == AdScreenView::Kind::AppOpen)
      services_.appOpen.closeByViewer();
    else
      services_.ads.closeByViewer();
  }
  return true;
}

}  // namespace bf
