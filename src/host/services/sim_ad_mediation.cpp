/*
 * Simulates an ad service: requests are recorded, change some state and queue their outcome, and
 * deliver later emits the events. Events do not come from inside a request, so deliver has to run
 * regularly for initialisation, loads and shows to finish. A full-screen ad goes from load to
 * show, which takes showing_ and may put the world in the background until endShow undoes both.
 * Banners are kept apart: they hold flags and settings for others to read.
 */
#include "host/services/sim_ad_mediation.h"

#include <cassert>

#include "platform/log.h"
#include "platform/world.h"

namespace bf {

namespace {
constexpr int kNoFill = 204;
constexpr int kSimulatedLoadFailure = -1;
constexpr int kNotInitialized = -2;
constexpr int kSimulatedDisplayFailure = -23;
constexpr int kNothingLoaded = -24;
constexpr int kAnotherAdOnScreen = -25;

const char* formatName(MediatedFormat f) { return f == MediatedFormat::Interstitial ? "interstitial" : "rewarded"; }
// Slot of a format in fills_, failuresLeft_ and duration_.
int index(MediatedFormat f) { return f == MediatedFormat::Interstitial ? 0 : 1; }
}  // namespace

SimAdMediation::SimAdMediation(World& world, std::shared_ptr<AdCallRecord> record)
    : world_(world), record_(std::move(record)) {}

void SimAdMediation::record(std::string format, std::string op, std::optional<std::string> placement) {
  record_->add({std::move(format), std::move(op), std::move(placement), world_.time().gameTime, world_.time().realTime});
}

// Both limits must be met: queued at frame 100 and real time 5.0 with delay 0 and minFrames 1,
// fire waits for frame 101.
void SimAdMediation::queue(double delay, std::function<void()> fire, std::uint64_t minFrames) {
  pending_.push_back({world_.time().frameCount + minFrames, world_.time().realTime + delay, std::move(fire)});
}

FullScreenAdEvents& SimAdMediation::eventsOf(MediatedFormat f) {
  return f == MediatedFormat::Interstitial ? interstitialEvents_ : static_cast<FullScreenAdEvents&>(rewardedEvents_);
}

AdInfo SimAdMediation::info(MediatedFormat f, const std::string& unitId, const std::string& placement) const {
  return {unitId, formatName(f), placement, "simulated", 0.001};
}

void SimAdMediation::setSdkKey(std::string_view key) { sdkKey_ = key; }

void SimAdMediation::initialize() {
  record("mediation", "init");
  // Repeated calls are recorded too, but sdkInitialized_ is emitted for the first one only.
  if (initializing_ || initialized_) return;  // completes once
  initializing_ = true;
  if (sdkKey_.empty()) world_.log().warn("ads: the mediation service was initialised without an SDK key");
  queue(kInitSeconds, [this] {
    initialized_ = true;
    sdkInitialized_.emit(AdSdkConfiguration{true});
  });
}

// ---- full-screen formats ----

void SimAdMediation::load(MediatedFormat f, std::string_view unitIdView) {
  // Copied because the view may be gone by the time the queued step runs.
  std::string unitId(unitIdView);
  record(formatName(f), "load");
  Unit& unit = units_[{f, unitId}];
  if (unit.loading || unit.loaded) return;  // the pending load or the waiting ad stands
  std::optional<AdErrorInfo> error;
  // The result is settled now and delivered later, so finishing initialisation in between does not
  // turn an error into a fill. A load made too early does not use up a simulated failure.
  if (!initialized_) {
    error = AdErrorInfo{kNotInitialized, "the SDK is not initialised"};
  } else if (failuresLeft_[index(f)] > 0) {
    --failuresLeft_[index(f)];
    error = AdErrorInfo{kSimulatedLoadFailure, "simulated load failure"};
  } else if (!fills_[index(f)]) {
    error = AdErrorInfo{kNoFill, "no fill"};
  }
  unit.loading = true;
  queue(kLoadSeconds, [this, f, unitId, error] {
    Unit& u = units_[{f, unitId}];
    // State changes before the event, so a loadFailed handler that loads again gets past the check
    // in load.
    u.loading = false;
    u.loaded = !error;
    if (error)
      eventsOf(f).loadFailed.emit(unitId, *error);
    else
      eventsOf(f).loaded.emit(unitId, info(f, unitId));
  });
}

void SimAdMediation::show(MediatedFormat f, std::string_view unitIdView, std::string_view placementView) {
  std::string unitId(unitIdView), placement(placementView);
  record(formatName(f), "show", placement);
  Unit& unit = units_[{f, unitId}];
  // Taken now, since loaded is cleared at once: a second show of the unit without a new load
  // reports that nothing is loaded.
  const bool wasLoaded = unit.loaded;
  unit.loaded = false;  // a shown ad is used up, whatever happens next
  // Outcome and order are fixed at the call; later changes to the controls affect later shows.
  // Interstitials count as watched, so the Fail setting does not reach them.
  const RewardedOutcome outcome = f == MediatedFormat::Rewarded ? outcome_ : RewardedOutcome::Watch;
  const RewardOrder order = rewardOrder_;
  queue(0, [this, f, unitId, placement, wasLoaded, outcome, order] {
    const AdInfo ad = info(f, unitId, placement);
    std::optional<AdErrorInfo> error;
    // Tested on delivery, not at the call: when two loaded ads are shown in one frame, the first
    // to take the screen makes the second fail.
    if (!wasLoaded)
      error = AdErrorInfo{kNothingLoaded, "no ad is loaded"};
    else if (showing_)
      error = AdErrorInfo{kAnotherAdOnScreen, "another ad is on screen"};
    else if (outcome == RewardedOutcome::Fail)
      error = AdErrorInfo{kSimulatedDisplayFailure, "simulated display failure"};
    if (error) {
      eventsOf(f).displayFailed.emit(unitId, *error, ad);
      return;
    }
    const double length = duration_[index(f)];
    showing_ = Showing{{f, unitId, placement, world_.time().realTime, length}, outcome, order};
    // Remembers whether the ad caused the background state, so that endShow does not bring back a
    // world that was already there for another reason.
    if (!world_.inBackground()) {
      backgroundedByAd_ = true;
      world_.setInBackground(true);
    }
    eventsOf(f).displayed.emit(unitId, ad);
    eventsOf(f).revenuePaid.emit(unitId, ad);
    // Up for at least one frame, however short the duration.
    if (!viewerControlled_) queue(length, [this] { endShow(); }, 1);
  });
}

void SimAdMediation::endShow() {
  assert(showing_ && "an ad ended that was not on screen");
  // Copied and cleared before any event, so handlers find no ad on screen.
  const Showing s = *showing_;
  showing_.reset();
  closing_ = false;
  const AdInfo ad = info(s.ad.format, s.ad.unitId, s.ad.placement);
  auto resume = [this] {
    if (!backgroundedByAd_) return;
    backgroundedByAd_ = false;
    world_.setInBackground(false);
  };
  auto reward = [&] { rewardedEvents_.receivedReward.emit(s.ad.unitId, AdReward{"reward", 1}, ad); };
  // Only a rewarded ad that counts as watched pays. BeforeHidden gives reward, foreground, hidden;
  // AfterHidden gives foreground, hidden, reward.
  const bool rewarded = s.ad.format == MediatedFormat::Rewarded && s.outcome == RewardedOutcome::Watch;
  FullScreenAdEvents& events = eventsOf(s.ad.format);
  if (rewarded && s.order == RewardOrder::BeforeHidden) reward();
  resume();
  events.hidden.emit(s.ad.unitId, ad);
  if (rewarded && s.order == RewardOrder::AfterHidden) reward();
}

void SimAdMediation::loadInterstitial(std::string_view unitId) { load(MediatedFormat::Interstitial, unitId); }
void SimAdMediation::loadRewarded(std::string_view unitId) { load(MediatedFormat::Rewarded, unitId); }

bool SimAdMediation::isInterstitialReady(std::string_view unitId) const {
  // find adds no unit for an id never loaded, unlike the [] used in load.
  auto it = units_.find(std::pair{MediatedFormat::Interstitial, unitId});
  return it != units_.end() && it->second.loaded;
}
bool SimAdMediation::isRewardedReady(std::string_view unitId) const {
  auto it = units_.find(std::pair{MediatedFormat::Rewarded, unitId});
  return it != units_.end() && it->second.loaded;
}

void SimAdMediation::showInterstitial(std::string_view unitId, std::string_view placement, std::optional<std::string>) {
  show(MediatedFormat::Interstitial, unitId, placement);
}
void SimAdMediation::showRewarded(std::string_view unitId, std::string_view placement, std::optional<std::string>) {
  show(MediatedFormat::Rewarded, unitId, placement);
}

// ---- banner ----

void SimAdMediation::createBanner(std::string_view unitIdView, BannerPosition position) {
  std::string unitId(unitIdView);
  record("banner", "create");
  Banner& b = banners_[unitId];
  // The entry may already exist from a setting made earlier, so this flag, not presence in the
  // map, marks a real banner.
  b.created = true;
  b.position = position;
  // A show asked for before the banner existed takes effect now.
  if (auto it = bannerShowPending_.find(unitId); it != bannerShowPending_.end()) {
    b.visible = it->second;
    bannerShowPending_.erase(it);
  }
  queue(kLoadSeconds, [this, unitId] { bannerEvents_.loaded.emit(unitId, AdInfo{unitId, "banner", {}, "simulated", 0}); });
}

void SimAdMediation::setBannerExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) {
  banners_[std::string(unitId)].extraParameters[std::string(key)] = value;
}

void SimAdMediation::setBannerBackgroundColor(std::string_view unitId, Rgba color) {
  banners_[std::string(unitId)].background = color;
}

void SimAdMediation::showBanner(std::string_view unitId) {
  record("banner", "show");
  auto it = banners_.find(unitId);
  // Without a created banner the wish is only noted, for createBanner to apply.
  if (it != banners_.end() && it->second.created)
    it->second.visible = true;
  else
    bannerShowPending_[std::string(unitId)] = true;
}

void SimAdMediation::hideBanner(std::string_view unitId) {
  record("banner", "hide");
  auto it = banners_.find(unitId);
  if (it != banners_.end()) it->second.visible = false;
  // Also withdraws a show still waiting for its banner.
  bannerShowPending_.erase(std::string(unitId));
}

const SimAdMediation::Banner* SimAdMediation::banner(std::string_view unitId) const {
  auto it = banners_.find(unitId);
  return it == banners_.end() ? nullptr : &it->second;
}

bool SimAdMediation::viewerCanClose() const {
  if (!showing_ || closing_) return false;
  // A rewarded ad can be closed at any time; an interstitial shown at 10.0 with length 5 only from
  // 15.0, less a slack for summed frame steps.
  if (showing_->ad.format == MediatedFormat::Rewarded) return true;
  return world_.time().realTime - showing_->ad.shownAt >= showing_->ad.length - 1e-9;
}

bool SimAdMediation::closeByViewer() {
  if (!viewerCanClose()) return false;
  const bool watched = world_.time().realTime - showing_->ad.shownAt >= showing_->ad.length - 1e-9;
  // Leaving early costs the reward: endShow pays only for Watch.
  if (showing_->ad.format == MediatedFormat::Rewarded && !watched) showing_->outcome = RewardedOutcome::Close;
  // Blocks a second close until endShow clears it.
  closing_ = true;
  // Its events come at the delivery point, never inside the viewer's call.
  queue(0, [this] { endShow(); });
  return true;
}

const SimAdMediation::Banner* SimAdMediation::visibleBanner() const {
  // With several visible, the first in map order wins.
  for (const auto& [unit, b] : banners_)
    if (b.created && b.visible) return &b;
  return nullptr;
}

std::optional<SimAdMediation::OnScreen> SimAdMediation::onScreen() const {
  if (!showing_) return std::nullopt;
  return showing_->ad;
}

// ---- controls ----

void SimAdMediation::setFill(MediatedFormat f, bool fills) { fills_[index(f)] = fills; }
// Replaces what was left of an earlier count; negatives become 0.
void SimAdMediation::failNextLoads(MediatedFormat f, int n) { failuresLeft_[index(f)] = std::max(0, n); }

// ---- delivery ----

void SimAdMediation::deliver() {
  constexpr double kSlack = 1e-9;  // fixed frames do not sum exactly to 0.1 s
  const std::uint64_t frame = world_.time().frameCount;
  const double now = world_.time().realTime;
  // Split first, because fire may push to pending_. Due steps run in the order they were queued,
  // not by due time.
  std::vector<Pending> due, later;
  for (Pending& p : pending_) (p.frame <= frame && p.realTime <= now + kSlack ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  // What these events queue waits for the next delivery point.
  for (Pending& p : due) p.fire();
}

}  // namespace bf
