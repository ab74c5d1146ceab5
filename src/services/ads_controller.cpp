/*
 * Decides when a full-screen ad may go out and records that it did. A show first passes the pacing
 * or readiness test, then goes to maxAds; after that both kinds of ad get the same bookkeeping: a
 * fresh adsFullTimestamp, an analytics event, an attribution event and the watchAds preference.
 * Interstitials and rewarded videos share that timestamp, so a rewarded video also pushes back the
 * next interstitial. Instance() finds the facade only after start() has run.
 */
#include "services/ads_controller.h"

#include <memory>

#include "base/current_level.h"
#include "base/pref_keys.h"
#include "platform/attribution.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "services/app_open_ad_launcher.h"
#include "services/app_open_ad_manager.h"
#include "services/firebase_analytics_controller.h"

namespace bf {

namespace {
constexpr std::string_view kLevelNumberShowKey = "LevelNumberShowINT";
constexpr std::string_view kTimeCheckKey = "TimeCheck";
constexpr std::string_view kInterstitialShow = "Interstitial_show";
constexpr std::string_view kRewardedShow = "rewarded_video_show";

// An absent or non-integer remote value leaves the field as it was.
void readRemote(World& w, std::string_view key, float& into) {
  RemoteConfig* rc = w.service<RemoteConfig>();
  // A world without remote config is treated like an absent value, so the field keeps what it had.
  if (!rc) return;
  if (auto v = rc->getValue(key).asInt64()) into = static_cast<float>(*v);
}
}  // namespace

void AdsController::reflect(ClassBuilder<AdsController>& b) {
  b.field("adFull", &AdsController::adFull)
      .field("adsFullTimestamp", &AdsController::adsFullTimestamp)
      .field("adsCooldown", &AdsController::adsCooldown)
      .field("levelNumberShowInt", &AdsController::levelNumberShowInt)
      .op("ShowInterstitial", &AdsController::ShowInterstitial)
      .op("ShowInterstitialLevel", &AdsController::ShowInterstitialLevel)
      .op("ShowBanner", &AdsController::ShowBanner)
      .op("HideBanner", &AdsController::HideBanner)
      .op("LoadInterstitial", &AdsController::LoadInterstitial)
      .op("sendEvenInterstitialShow", &AdsController::sendEvenInterstitialShow)
      .op("sendEvenRewardVideoShow", &AdsController::sendEvenRewardVideoShow)
      .op("loadAppOpen", &AdsController::loadAppOpen)
      .op("IEWaitAOA", &AdsController::IEWaitAOA);
}

void AdsController::start() {
  auto& shared = world().shared<AdsController>();
  if (AdsController* current = shared.instance.get(); current && current != this) {
    // A copy that came with a scene: the facade of the launch stays.
    world().destroy(gameObject());
    return;
  }
  // Reached by the first facade, or by a new one once the old reference reads null. A duplicate
  // has returned above, so it never replaces the shared reference.
  shared.instance = this;
  world().keepAcrossLoads(gameObject());
  // The calls below skip a null maxAds quietly, so this is the place where a missing reference
  // gets reported.
  if (!maxAds) world().contentError("AdsController: maxAds names no MaxAdsController");
  // The level threshold is read once per start; the cooldown is read again after each interstitial
  // instead.
  readRemote(world(), kLevelNumberShowKey, levelNumberShowInt);
}

int AdsController::currentLevel() const {
  return bf::currentLevel(world());
}

void AdsController::ShowInterstitial(const std::string& type) {
  // The record keeps game-clock seconds as floats; so does the comparison.
  const float now = static_cast<float>(time().gameTime);
  // Strictly more than the cooldown must have passed: with a stamp of 100 and a cooldown of 30,
  // second 130 is refused and 130.5 goes through.
  if (!(now - adsFullTimestamp > adsCooldown)) return;
  const int level = currentLevel();
  // The threshold is compared with the counter before one is added for reporting. With the default
  // 2, counters 0 and 1 are refused, and counter 2, reported as level 3, is the first to pass.
  if (levelNumberShowInt > static_cast<float>(level)) return;
  // While this is set, the launcher's resume handler does not ask for an app-open ad.
  world().shared<AppOpenAdManager>().ResumeFromAds = true;
  // No readiness test: an unloaded interstitial is still asked for and still counted.
  if (MaxAdsController* m = maxAds.get()) m->ShowInterstitial(type);
  adsFullTimestamp = now;
  // Read after the test above, so a changed remote cooldown first counts for the next
  // interstitial, and the first one of a run is judged by the field's own value.
  readRemote(world(), kTimeCheckKey, adsCooldown);
  logShow(kInterstitialShow, level + 1);
  sendEvenInterstitialShow(std::to_string(level + 1));
  world().prefs().setInt(keys::watchAds, 1);
}

void AdsController::ShowInterstitialLevel(const std::string& type) {
  MaxAdsController* m = maxAds.get();
  if (m && m->IsInterstitialAdsReady()) ShowInterstitial(type);
}

void AdsController::ShowVideoAds(Ref<Component> owner, std::function<void()> onUserEarnedReward,
                                 std::function<void()> onAdClosed, std::string_view type) {
  MaxAdsController* m = maxAds.get();
  // Leaves before anything is stamped, counted or reported, and neither callback is kept.
  if (!m || !m->IsVideoRewardAdsReady()) return;
  // The controller outlives scenes and keeps only the latest pair, so the pair
  // checks its owner each time it runs: a retry tapped while the video played
  // has destroyed the requester by the time the reward comes back.
  World* w = &world();
  // The place is copied into a string because the view passed in may not outlive this call, while
  // the callbacks run later.
  auto dropped = [w, place = std::string(type)] {
    w->log().info("ads: reward for \"" + place + "\" dropped: its requester is gone");
  };
  // Must be taken before the move below, which leaves the source function in an unspecified state.
  const bool hasEarned = static_cast<bool>(onUserEarnedReward);
  auto earned = [owner, cb = std::move(onUserEarnedReward), dropped] {
    if (!owner) return dropped();
    if (cb) cb();
  };
  auto closed = [owner, cb = std::move(onAdClosed), dropped, hasEarned] {
    if (!owner) {
      if (!hasEarned) dropped();  // one line per reward
      return;
    }
    if (cb) cb();
  };
  m->ShowVideoAds(std::move(earned), std::move(closed), type);
  world().shared<AppOpenAdManager>().ResumeFromAds = true;
  // Restarts the interstitial cooldown from the moment the video is asked for, not from when it
  // closes. The video itself is not held back by the cooldown or the level threshold.
  adsFullTimestamp = static_cast<float>(time().gameTime);
  const int level = currentLevel();
  logShow(kRewardedShow, level + 1);
  sendEvenRewardVideoShow(std::to_string(level + 1));
  world().prefs().setInt(keys::watchAds, 1);
}

void AdsController::logShow(std::string_view event, int reportedLevel) {
  // The level arrives here with one already added; adding it again would shift the reports.
  if (FirebaseAnalyticsController* fa = FirebaseAnalyticsController::instanceIn(world()))
    fa->LogEvent(event, AnalyticsParam::integer("level", reportedLevel));
  else
    world().log().warn("ads: no analytics controller; \"" + std::string(event) + "\" not sent");
}

void AdsController::sendEvenInterstitialShow(const std::string& level) {
  if (Attribution* a = world().service<Attribution>()) a->sendEvent(kInterstitialShow, {{"af_level", level}});
}

void AdsController::sendEvenRewardVideoShow(const std::string& level) {
  if (Attribution* a = world().service<Attribution>()) a->sendEvent(kRewardedShow, {{"af_level", level}});
}

void AdsController::loadAppOpen() { startRoutine(IEWaitAOA()); }

Routine AdsController::IEWaitAOA() {
  // Uses the launcher's own constant, so both ways of starting the app-open ads wait equally long.
  co_await waitSeconds(AppOpenAdLauncher::kStartDelaySeconds);
  initialiseAppOpenAds(world());
}

void AdsController::ShowBanner() {
  if (MaxAdsController* m = maxAds.get()) m->ShowBanner();
}

void AdsController::HideBanner() {
  if (MaxAdsController* m = maxAds.get()) m->HideBanner();
}

void AdsController::LoadInterstitial() {
  if (MaxAdsController* m = maxAds.get()) m->LoadInterstitial();
}

}  // namespace bf
