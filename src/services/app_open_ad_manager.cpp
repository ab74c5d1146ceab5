/*
 * Runs the life of one app-open ad as a loop: LoadAOA asks for a unit, loadDone stores the ad or
 * moves to the next tier, ShowAdIfAvailable presents it, and its dismissal or failure to present
 * starts the next load. Callbacks given to the ad service are wrapped by onMainThread, which posts
 * them as jobs and drops them once the manager is gone. The loop first starts from
 * initialiseAppOpenAds, after the service reports that it is initialised.
 */
#include "services/app_open_ad_manager.h"

#include <cassert>
#include <utility>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/world.h"
#include "services/ad_settings.h"

namespace bf {

AppOpenAdManager& AppOpenAdManager::Instance(World& world) {
  auto& shared = world.shared<AppOpenAdManager>();
  if (!shared.instance) {
    const AdSettings* settings = world.service<AdSettings>();
    // The unit ids are fixed when the manager is made; settings changed afterwards do not reach
    // it. Without an AdSettings service the struct's defaults are used.
    shared.instance = std::make_unique<AppOpenAdManager>(world, settings ? settings->appOpenTiers : AdSettings{}.appOpenTiers);
  }
  return *shared.instance;
}

AppOpenAdManager::AppOpenAdManager(World& world, std::array<std::string, 3> tierUnits)
    : ID_TIER_1(std::move(tierUnits[0])),
      ID_TIER_2(std::move(tierUnits[1])),
      ID_TIER_3(std::move(tierUnits[2])),
      world_(world),
      alive_(std::make_shared<Alive>(Alive{this})) {}

AppOpenAdManager::~AppOpenAdManager() = default;

void AppOpenAdManager::assertMainThread() const {
  // A world with no MainThread service passes the check. The attribute is for builds with NDEBUG,
  // where the assert vanishes and the variable would be unused.
  [[maybe_unused]] MainThread* main = world_.service<MainThread>();
  assert((!main || main->isMainThread()) && "the app-open manager's fields belong to the main thread");
}

template <class F>
auto AppOpenAdManager::onMainThread(F handler) {
  MainThread* main = world_.service<MainThread>();
  assert(main && "the app-open ads need the main-thread hand-off");
  // Only a weak reference goes into the wrapper. The manager's alive_ is the lasting strong one,
  // so the token expires together with the manager and pending callbacks do not prolong it.
  std::weak_ptr<Alive> alive = alive_;
  return [main, alive, handler](auto&&... args) {
    // Copies of the arguments travel with the job: the worker's may be gone by then.
    main->post([alive, handler, args...] {
      // A job that runs after the manager is destroyed fails to lock the token and ends without
      // touching self.
      if (auto a = alive.lock()) {
        a->self->assertMainThread();
        handler(*a->self, args...);
      }
    });
  };
}

const std::string& AppOpenAdManager::unitIdOf(int tier) const {
  if (tier == 2) return ID_TIER_2;
  if (tier == 3) return ID_TIER_3;
  return ID_TIER_1;
}

bool AppOpenAdManager::IsAdAvailable() const {
  // Both times are UTC, so a change of the device's time zone does not age the ad. One loaded at
  // 08:00:00 is still available at 11:59:59 and no longer at 12:00:00.
  return ad && world_.calendar().utcNow() - loadTime < kFreshFor;
}

void AppOpenAdManager::LoadAd() { LoadAOA(); }

void AppOpenAdManager::LoadAOA() {
  assertMainThread();
  world_.log().info("Start request Open App Ads Tier " + std::to_string(tierIndex));
  AppOpenAds* sdk = world_.service<AppOpenAds>();
  // The hand-off is required as well as the service, because the completion below cannot be
  // wrapped without it.
  if (!sdk || !world_.service<MainThread>()) {
    world_.log().warn("app-open ads: no ad service or main-thread hand-off in this world; nothing is loaded");
    return;
  }
  sdk->load(unitIdOf(tierIndex), ScreenOrientation::Portrait, sdk->buildRequest(),
            onMainThread([](AppOpenAdManager& m, std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error) {
              m.loadDone(std::move(loaded), std::move(error));
            }));
}

void AppOpenAdManager::loadDone(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error) {
  if (error) {
    world_.log().info("Failed to load the ad. (reason: " + error->message + "), tier " + std::to_string(tierIndex));
    // Failures walk through 1, 2 and 3; the third makes the index 4, which resets it to 1 and ends
    // the chain instead of looping on.
    ++tierIndex;
    if (tierIndex > 3) {
      tierIndex = 1;  // every tier failed: nothing more is asked for in this run
      return;
    }
    LoadAOA();
    return;
  }
  ad = std::move(loaded);
  // The next load starts again from the first tier, whichever tier filled this one.
  tierIndex = 1;
  loadTime = world_.calendar().utcNow();
  const auto& shared = world_.shared<AppOpenAdManager>();
  // Only one load per manager triggers a show by itself; ads loaded after a dismissal wait for a
  // resume. While ConfigOpenApp is off the flag stays false, so switching it on lets the next
  // successful load show.
  if (!showFirstOpen && shared.ConfigOpenApp) {
    ShowAdIfAvailable();
    showFirstOpen = true;
  }
}

void AppOpenAdManager::ShowAdIfAvailable() {
  assertMainThread();
  if (!IsAdAvailable() || isShowingAd) return;
  AppOpenAds* sdk = world_.service<AppOpenAds>();
  if (!sdk || !world_.service<MainThread>()) return;  // nothing could have loaded it
  AppOpenAdEvents& e = ad->events();
  // The handlers are attached before show() so that no event raised by the presentation is missed.
  e.dismissed.subscribe(onMainThread([](AppOpenAdManager& m) { m.dismissed(); }));
  e.failedToPresent.subscribe(onMainThread([](AppOpenAdManager& m, const AdError& err) { m.failedToPresent(err); }));
  e.presented.subscribe(onMainThread([](AppOpenAdManager& m) { m.presented(); }));
  e.impressionRecorded.subscribe(onMainThread([](AppOpenAdManager& m) { m.impressionRecorded(); }));
  e.paid.subscribe(onMainThread([](AppOpenAdManager& m, const AdValue& v) { m.paid(v); }));
  sdk->show(ad);
}

void AppOpenAdManager::dismissed() {
  world_.log().info("Closed app open ad");
  // Dropping the ad first makes IsAdAvailable false until the replacement arrives, so a used ad is
  // not offered again.
  ad.reset();
  isShowingAd = false;
  LoadAOA();
}

void AppOpenAdManager::failedToPresent(const AdError& error) {
  world_.log().info("Failed to present the ad (reason: " + error.message + ")");
  ad.reset();
  LoadAOA();
}

void AppOpenAdManager::presented() {
  world_.log().info("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAdManager::impressionRecorded() { world_.log().info("Recorded ad impression"); }

void AppOpenAdManager::paid(const AdValue& value) {
  // The line has never had its closing parenthesis; log readers match it as it is.
  world_.log().info("Received paid event. (currency: " + value.currencyCode +
                    ", value: " + std::to_string(value.valueMicros));
}

void initialiseAppOpenAds(World& world) {
  AppOpenAds* sdk = world.service<AppOpenAds>();
  MainThread* main = world.service<MainThread>();
  if (!sdk || !main) {
    world.log().warn("app-open ads: no ad service or main-thread hand-off in this world; they stay off");
    return;
  }
  World* w = &world;
  // The completion may come on a worker thread, so it only posts; the manager is first looked up,
  // and if need be made, inside the job on the main thread.
  sdk->initialize([main, w](const AppOpenInitStatus&) { main->post([w] { AppOpenAdManager::Instance(*w).LoadAd(); }); });
}

}  // namespace bf
