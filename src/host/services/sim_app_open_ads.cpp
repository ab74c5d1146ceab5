/*
 * Simulates app-open ads as jobs for a worker, released by step(). Initialising and loading post a
 * job due a fixed delay after the call; show only queues the ad, and step, on the main thread,
 * decides whether it goes on screen, when it ends and which events follow. The ad on screen, the
 * queue and the controls share one mutex, which is let go before the app's background state
 * changes or a job is posted.
 */
#include "host/services/sim_app_open_ads.h"

#include <algorithm>
#include <limits>

#include "platform/world.h"

namespace bf {

namespace {
constexpr int kNoFill = 3;
constexpr int kAlreadyUsed = 1;
constexpr int kAnotherAdOnScreen = 2;
}  // namespace

SimAppOpenAds::SimAppOpenAds(World& world, std::shared_ptr<AdCallRecord> record, ServiceThreading threading,
                             std::array<std::string, 3> tierUnits)
    : world_(world), record_(std::move(record)), tierUnits_(std::move(tierUnits)), worker_(threading) {}

ServiceStamp SimAppOpenAds::callerStamp() const {
  // A call made from a completion on the worker counts from that job's release.
  return worker_.onWorkerThread() ? worker_.currentStamp() : stampNow(world_);
}

void SimAppOpenAds::record(const char* op, const ServiceStamp& at) {
  record_->add({"appopen", op, std::nullopt, at.gameTime, at.realTime});
}

void SimAppOpenAds::initialize(std::function<void(const AppOpenInitStatus&)> done) {
  const ServiceStamp at = callerStamp();
  record("init", at);
  worker_.post({at.frame, at.realTime + kInitSeconds},
               [done = std::move(done)](const ServiceStamp&) { done(AppOpenInitStatus{true}); });
}

void SimAppOpenAds::load(std::string_view unitIdView, ScreenOrientation, const AdRequest&, LoadDone done) {
  const ServiceStamp at = callerStamp();
  record("load", at);
  std::string unitId(unitIdView);
  // The outcome is settled at the call, so changing the failing tiers later does not affect a load
  // already under way. With tier 2 failing, a load of tierUnits_[1] ends in the no-fill error.
  bool fails = false;
  {
    std::lock_guard lock(mutex_);
    for (int tier : failingTiers_)
      if (tier >= 1 && tier <= 3 && tierUnits_[tier - 1] == unitId) fails = true;
  }
  worker_.post({at.frame, at.realTime + kLoadSeconds}, [unitId, fails, done = std::move(done)](const ServiceStamp&) {
    if (fails)
      done(nullptr, AdError{kNoFill, "No fill."});
    else
      done(std::make_shared<AppOpenAd>(unitId), std::nullopt);
  });
}

void SimAppOpenAds::show(const std::shared_ptr<AppOpenAd>& ad) {
  record("show", callerStamp());
  std::lock_guard lock(mutex_);
  showRequests_.push_back(ad);
}

void SimAppOpenAds::setFailingTiers(std::set<int> tiers) {
  std::lock_guard lock(mutex_);
  failingTiers_ = std::move(tiers);
}

void SimAppOpenAds::setAdDuration(double seconds) {
  std::lock_guard lock(mutex_);
  duration_ = seconds;
}

void SimAppOpenAds::setViewerControlled(bool on) {
  std::lock_guard lock(mutex_);
  viewerControlled_ = on;
}

bool SimAppOpenAds::closeByViewer() {
  const ServiceStamp now = stampNow(world_);
  std::lock_guard lock(mutex_);
  // The tolerance absorbs rounding: a 5 s ad shown at 10 can be closed from 15 on, even if the
  // difference comes out a hair under 5.
  if (!onScreen_ || now.realTime - onScreen_->shownAt < onScreen_->length - 1e-9) return false;
  onScreen_->ends = {now.frame, now.realTime};  // the next step dismisses it
  return true;
}

std::optional<double> SimAppOpenAds::secondsLeft() const {
  std::lock_guard lock(mutex_);
  if (!onScreen_) return std::nullopt;
  return std::max(0.0, onScreen_->length - (world_.time().realTime - onScreen_->shownAt));
}

std::optional<double> SimAppOpenAds::lengthOnScreen() const {
  std::lock_guard lock(mutex_);
  if (!onScreen_) return std::nullopt;
  return onScreen_->length;
}

bool SimAppOpenAds::adOnScreen() const {
  std::lock_guard lock(mutex_);
  return onScreen_.has_value();
}

void SimAppOpenAds::step() {
  const ServiceStamp now = stampNow(world_);
  std::vector<std::shared_ptr<AppOpenAd>> requests;
  std::shared_ptr<AppOpenAd> ending;
  double duration;
  {
    std::lock_guard lock(mutex_);
    requests.swap(showRequests_);
    duration = duration_;
    // Both the frame and the time must be reached. The ad is cleared before the new requests are
    // handled, so one requested by now can take its place in this same step.
    if (onScreen_ && onScreen_->ends.frame <= now.frame && onScreen_->ends.realTime <= now.realTime + 1e-9) {
      ending = onScreen_->ad;
      onScreen_.reset();
    }
  }
  // The app is back before the dismissed event is raised.
  if (ending) {
    if (backgroundedByAd_) {
      backgroundedByAd_ = false;
      world_.setInBackground(false);
    }
    worker_.post({now.frame, now.realTime}, [ending](const ServiceStamp&) { ending->events().dismissed.emit(); });
  }
  for (auto& ad : requests) {
    std::optional<AdError> error;
    {
      std::lock_guard lock(mutex_);
      // The insert is also the test: a repeated request finds the ad in used_ and is refused. A
      // null ad is refused too, but has no events to raise the error on.
      if (!ad || !used_.insert(ad).second)
        error = AdError{kAlreadyUsed, "the ad has already been shown"};
      else if (onScreen_)
        error = AdError{kAnotherAdOnScreen, "another app-open ad is on screen"};
      else
        onScreen_ = OnScreen{ad,
                             {now.frame + 1, viewerControlled_ ? std::numeric_limits<double>::infinity()
                                                               : now.realTime + duration},
                             now.realTime, duration};
    }
    if (error) {
      if (ad) worker_.post({now.frame, now.realTime}, [ad, e = *error](const ServiceStamp&) { ad->events().failedToPresent.emit(e); });
      continue;
    }
    // The flag is set only when the ad caused the switch, so its end does not bring forward an app
    // that was already in the background.
    if (!world_.inBackground()) {
      backgroundedByAd_ = true;
      world_.setInBackground(true);
    }
    worker_.post({now.frame, now.realTime}, [ad](const ServiceStamp&) {
      ad->events().presented.emit();
      ad->events().impressionRecorded.emit();
      ad->events().paid.emit(AdValue{"USD", 1500});
    });
  }
  // Comes last so that the jobs posted above, due at this very stamp, can go out in this step.
  worker_.release(now);
}

}  // namespace bf
