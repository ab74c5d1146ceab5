/*
 * Drives the ad service through its events: StartUp fills the unit ids, waits, subscribes to the
 * initialised event and starts the SDK, and that event sets up interstitials, rewarded videos and
 * the banner. From there the loads feed themselves, since a hidden ad or one that failed to
 * display triggers the next load, and a failed load goes through retryLoad with a growing delay.
 * update adds a slow poll for interstitials. Handlers that act on the controller reach it through
 * a handle that can come up null, and onDestroy removes the full-screen ones by their position in
 * two token lists.
 */
#include "services/max_ads_controller.h"

#include <algorithm>

#include "base/pref_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "services/app_open_ad_manager.h"

namespace bf {

// The operation names are used as strings elsewhere: retryLoad gets "LoadInterstitial" and
// "LoadRewardedVideo" and passes them to invoke, so a rename here has to be made there too. The
// two reward callbacks are not registered.
void MaxAdsController::reflect(ClassBuilder<MaxAdsController>& b) {
  b.field("SdkKey", &MaxAdsController::SdkKey)
      .field("InterstitalAdIdAndroid", &MaxAdsController::InterstitalAdIdAndroid)
      .field("InterstitalAdIdIos", &MaxAdsController::InterstitalAdIdIos)
      .field("RewardedAdIdAndroid", &MaxAdsController::RewardedAdIdAndroid)
      .field("RewardedAdUnitIdIos", &MaxAdsController::RewardedAdUnitIdIos)
      .field("BannerAdIdAndroid", &MaxAdsController::BannerAdIdAndroid)
      .field("BannerAdIdIos", &MaxAdsController::BannerAdIdIos)
      .field("InterstitalAdUnitId", &MaxAdsController::InterstitalAdUnitId)
      .field("RewardedAdUnitId", &MaxAdsController::RewardedAdUnitId)
      .field("BannerAdUnitId", &MaxAdsController::BannerAdUnitId)
      .field("interstitalRetryAttempy", &MaxAdsController::interstitalRetryAttempy)
      .field("rewardRetryAttempt", &MaxAdsController::rewardRetryAttempt)
      .field("timeStamp", &MaxAdsController::timeStamp)
      .op("LoadInterstitial", &MaxAdsController::LoadInterstitial)
      .op("LoadRewardedVideo", &MaxAdsController::LoadRewardedVideo)
      .op("ShowInterstitial", &MaxAdsController::ShowInterstitial)
      .op("ShowBanner", &MaxAdsController::ShowBanner)
      .op("HideBanner", &MaxAdsController::HideBanner)
      .op("InitializeInterstitialAds", &MaxAdsController::InitializeInterstitialAds)
      .op("InitializeRewardedAds", &MaxAdsController::InitializeRewardedAds)
      .op("InitializeBannerAds", &MaxAdsController::InitializeBannerAds)
      .op("delayAds", &MaxAdsController::delayAds);
}

// Copies the settings for both platforms but leaves the three AdUnitId fields empty; StartUp fills
// them, and the load and show calls use those.
MaxAdsController::MaxAdsController(const AdSettings& s)
    : SdkKey(s.sdkKey),
      InterstitalAdIdAndroid(s.interstitialAndroid),
      InterstitalAdIdIos(s.interstitialIos),
      RewardedAdIdAndroid(s.rewardedAndroid),
      RewardedAdUnitIdIos(s.rewardedIos),
      BannerAdIdAndroid(s.bannerAndroid),
      BannerAdIdIos(s.bannerIos) {}

// Looked up afresh on every call and null in a world without mediation, so callers test the result
// before using it.
AdMediation* MaxAdsController::sdk() const { return world().service<AdMediation>(); }

// Doubles from 1 once per failure, up to kMaxBackOffPower times: 0 failures give 1 s, 3 give 8 s,
// and 6 or more stay at 64 s.
double MaxAdsController::backOffSeconds(int failures) {
  double delay = 1;
  for (int i = 0; i < std::min(kMaxBackOffPower, failures); ++i) delay *= 2;
  return delay;
}

// ---- start-up ----

void MaxAdsController::start() { startRoutine(StartUp()); }

Routine MaxAdsController::StartUp() {
  // This build asks for the Android units on every platform.
  InterstitalAdUnitId = InterstitalAdIdAndroid;
  RewardedAdUnitId = RewardedAdIdAndroid;
  BannerAdUnitId = BannerAdIdAndroid;
  // The unit ids are set before this first wait because update can run while the routine sleeps,
  // and its poll passes the interstitial id to the service.
  co_await waitRealSeconds(kStartDelaySeconds);
  if (AdMediation* s = sdk()) {
    Ref<MaxAdsController> self(this);
    // Subscribed before initialize is called, so the event cannot be missed even if it is raised
    // during that call.
    s->sdkInitialized().subscribe([self](const AdSdkConfiguration&) {
      if (MaxAdsController* c = self.get()) c->OnSdkInitialized();
    });
    s->setSdkKey(SdkKey);
    s->initialize();
  } else {
    world().log().warn("ads: no mediation service in this world; no ads will load");
  }
  // Counted from the end of the first wait, so the banner is asked for about 1.5 s after start
  // (1.4 + 0.1), with or without a service.
  co_await waitRealSeconds(kBannerDelaySeconds);
  // Not waiting for initialisation: the service shows the banner once it exists.
  ShowBanner();
}

// Has to run once per controller: a second pass would add another set of handlers and tokens, and
// the counts that onDestroy expects, 6 and 8, would no longer match.
void MaxAdsController::OnSdkInitialized() {
  world().log().info("ads: mediation SDK initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void MaxAdsController::InitializeInterstitialAds() {
  AdMediation* s = sdk();
  if (!s) return;
  FullScreenAdEvents& e = s->interstitialEvents();
  Ref<MaxAdsController> self(this);
  // Every handler goes through the handle: a late event finds the controller gone, not dangling.
  auto on = [self](auto f) {
    // Wraps a handler that takes the controller as its first parameter into one with just the
    // event's own arguments; when the handle is empty the event is ignored.
    return [self, f](const auto&... args) {
      if (MaxAdsController* c = self.get()) f(*c, args...);
    };
  };
  // The push order is a contract with onDestroy, which pairs index 0 with loaded, 1 with
  // loadFailed and so on. A new handler needs its place in both methods and a new count there.
  interstitialTokens_.push_back(
      e.loaded.subscribe(on([](MaxAdsController& c, const std::string&, const AdInfo&) { c.interstitalRetryAttempy = 0; })));
  // The counter is passed by reference, so retryLoad raises the same field that the loaded handler
  // sets back to 0.
  interstitialTokens_.push_back(e.loadFailed.subscribe(on([](MaxAdsController& c, const std::string&, const AdErrorInfo&) {
    c.retryLoad(c.interstitalRetryAttempy, "LoadInterstitial");
  })));
  interstitialTokens_.push_back(e.displayed.subscribe([](const std::string&, const AdInfo&) {}));
  interstitialTokens_.push_back(e.clicked.subscribe([](const std::string&, const AdInfo&) {}));
  // Closing the ad uses it up, so the next one is requested here. The flag belongs to the shared
  // app-open ad state and is cleared first.
  interstitialTokens_.push_back(e.hidden.subscribe(on([](MaxAdsController& c, const std::string&, const AdInfo&) {
    c.world().shared<AppOpenAdManager>().ResumeFromAds = false;
    c.LoadInterstitial();
  })));
  // A display failure asks for a new ad at once and leaves the retry counter alone; the back-off
  // is for failed loads.
  interstitialTokens_.push_back(e.displayFailed.subscribe(
      on([](MaxAdsController& c, const std::string&, const AdErrorInfo&, const AdInfo&) { c.LoadInterstitial(); })));
  // Requested after the handlers are in place, so the outcome of the first load is seen by them.
  LoadInterstitial();
}

// Follows the same pattern as the interstitials with its own counter and token list, plus two more
// events: revenuePaid, and receivedReward, which runs the caller's callbacks.
void MaxAdsController::InitializeRewardedAds() {
  AdMediation* s = sdk();
  if (!s) return;
  RewardedAdEvents& e = s->rewardedEvents();
  Ref<MaxAdsController> self(this);
  auto on = [self](auto f) {
    return [self, f](const auto&... args) {
      if (MaxAdsController* c = self.get()) f(*c, args...);
    };
  };
  rewardedTokens_.push_back(
      e.loaded.subscribe(on([](MaxAdsController& c, const std::string&, const AdInfo&) { c.rewardRetryAttempt = 0; })));
  rewardedTokens_.push_back(e.loadFailed.subscribe(on([](MaxAdsController& c, const std::string&, const AdErrorInfo&) {
    c.retryLoad(c.rewardRetryAttempt, "LoadRewardedVideo");
  })));
  rewardedTokens_.push_back(e.displayed.subscribe([](const std::string&, const AdInfo&) {}));
  rewardedTokens_.push_back(e.clicked.subscribe([](const std::string&, const AdInfo&) {}));
  rewardedTokens_.push_back(e.revenuePaid.subscribe([](const std::string&, const AdInfo&) {}));
  rewardedTokens_.push_back(e.hidden.subscribe(on([](MaxAdsController& c, const std::string&, const AdInfo&) {
    c.world().shared<AppOpenAdManager>().ResumeFromAds = false;
    c.LoadRewardedVideo();
  })));
  rewardedTokens_.push_back(e.displayFailed.subscribe(
      on([](MaxAdsController& c, const std::string&, const AdErrorInfo&, const AdInfo&) { c.LoadRewardedVideo(); })));
  rewardedTokens_.push_back(e.receivedReward.subscribe(
      on([](MaxAdsController& c, const std::string&, const AdReward&, const AdInfo&) { c.receivedReward(); })));
  LoadRewardedVideo();
}

void MaxAdsController::InitializeBannerAds() {
  AdMediation* s = sdk();
  if (!s) return;
  // Comes before the two settings below, which address the banner by the same unit id.
  s->createBanner(BannerAdUnitId, BannerPosition::BottomCenter);
  s->setBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "false");
  // White with an alpha of 0, so the area behind the banner is fully transparent.
  s->setBannerBackgroundColor(BannerAdUnitId, Rgba{255, 255, 255, 0});
  // Banner events change nothing; they stay subscribed for the life of the app.
  BannerAdEvents& e = s->bannerEvents();
  e.loaded.subscribe([](const std::string&, const AdInfo&) {});
  e.loadFailed.subscribe([](const std::string&, const AdErrorInfo&) {});
  e.clicked.subscribe([](const std::string&, const AdInfo&) {});
  e.revenuePaid.subscribe([](const std::string&, const AdInfo&) {});
  e.expanded.subscribe([](const std::string&, const AdInfo&) {});
  e.collapsed.subscribe([](const std::string&, const AdInfo&) {});
}

void MaxAdsController::onDestroy() {
  AdMediation* s = sdk();
  if (!s) return;
  // Tokens in the order subscribed above.
  FullScreenAdEvents& i = s->interstitialEvents();
  // The list is empty until InitializeInterstitialAds has run, for instance when the controller is
  // destroyed during the start delay; the size test keeps the indexing below within range.
  if (interstitialTokens_.size() == 6) {
    i.loaded.unsubscribe(interstitialTokens_[0]);
    i.loadFailed.unsubscribe(interstitialTokens_[1]);
    i.displayed.unsubscribe(interstitialTokens_[2]);
    i.clicked.unsubscribe(interstitialTokens_[3]);
    i.hidden.unsubscribe(interstitialTokens_[4]);
    i.displayFailed.unsubscribe(interstitialTokens_[5]);
  }
  RewardedAdEvents& r = s->rewardedEvents();
  // revenuePaid sits at index 4 here and has no interstitial counterpart, so hidden and the
  // entries after it are one place later than in the list above.
  if (rewardedTokens_.size() == 8) {
    r.loaded.unsubscribe(rewardedTokens_[0]);
    r.loadFailed.unsubscribe(rewardedTokens_[1]);
    r.displayed.unsubscribe(rewardedTokens_[2]);
    r.clicked.unsubscribe(rewardedTokens_[3]);
    r.revenuePaid.unsubscribe(rewardedTokens_[4]);
    r.hidden.unsubscribe(rewardedTokens_[5]);
    r.displayFailed.unsubscribe(rewardedTokens_[6]);
    r.receivedReward.unsubscribe(rewardedTokens_[7]);
  }
  interstitialTokens_.clear();
  rewardedTokens_.clear();
}

// ---- loading ----

void MaxAdsController::retryLoad(int& counter, const char* loadOperation) {
  // Raised before the delay is worked out, so the first failure waits 2 s, the second 4 s, and the
  // sixth and later ones 64 s, until a successful load resets the counter.
  ++counter;
  // On the game clock: a paused game does not hammer the network.
  invoke(loadOperation, backOffSeconds(counter));
}

void MaxAdsController::update() {
  const float now = static_cast<float>(time().gameTime);
  // timeStamp starts at 0 and the test is strict, so the first check comes just after 30 s of game
  // time. A check at 30.02 s puts the next one after 60.02 s. Rewarded videos have no such poll
  // and rely on their events.
  if (now - timeStamp > kCheckSeconds) {
    timeStamp = now;
    if (!IsInterstitialAdsReady()) LoadInterstitial();
  }
}

// False both when no ad is ready and when there is no service; in the second case the load that
// update then asks for does nothing either.
bool MaxAdsController::IsInterstitialAdsReady() const {
  AdMediation* s = sdk();
  return s && s->isInterstitialReady(InterstitalAdUnitId);
}

bool MaxAdsController::IsVideoRewardAdsReady() const {
  AdMediation* s = sdk();
  return s && s->isRewardedReady(RewardedAdUnitId);
}

void MaxAdsController::LoadInterstitial() {
  if (AdMediation* s = sdk()) s->loadInterstitial(InterstitalAdUnitId);
}

void MaxAdsController::LoadRewardedVideo() {
  if (AdMediation* s = sdk()) s->loadRewarded(RewardedAdUnitId);
}

// ---- showing ----

void MaxAdsController::ShowInterstitial(const std::string& type) {
  // Passes the request on without asking whether an ad is ready; a caller that needs to know calls
  // IsInterstitialAdsReady first.
  if (AdMediation* s = sdk()) s->showInterstitial(InterstitalAdUnitId, type, std::nullopt);
}

// Stores the callbacks before showing, so a reward raised during the show call already finds them.
// A new request replaces the earlier pair, and without a service the pair is stored but nothing is
// shown.
void MaxAdsController::ShowVideoAds(std::function<void()> earned, std::function<void()> closed,
                                    std::string_view type) {
  onUserEarnedReward = std::move(earned);
  onAdClosed = std::move(closed);
  if (AdMediation* s = sdk()) s->showRewarded(RewardedAdUnitId, type, std::nullopt);
}

void MaxAdsController::receivedReward() {
  // Copies: a callback may make a new request, which replaces the stored pair.
  const std::function<void()> earned = onUserEarnedReward;
  const std::function<void()> closed = onAdClosed;
  // Either callback may be empty, and calling an empty std::function throws, hence the tests.
  // earned runs before closed.
  if (earned) earned();
  if (closed) closed();
}

// Does nothing without a service, which StartUp relies on: it calls this on both of its branches.
void MaxAdsController::ShowBanner() {
  if (AdMediation* s = sdk()) s->showBanner(BannerAdUnitId);
}

void MaxAdsController::HideBanner() {
  if (AdMediation* s = sdk()) s->hideBanner(BannerAdUnitId);
}

void MaxAdsController::delayAds() { world().prefs().setInt(keys::watchAds, 0); }

}  // namespace bf
