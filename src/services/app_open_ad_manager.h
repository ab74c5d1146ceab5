#pragma once
// Loads, keeps and shows the app-open ad: three ad units ranked as tiers, tried
// in order when a load fails; a first-open show when the first load of a run
// succeeds; an ad older than four hours (UTC) is never shown. A plain class
// with one lazily made instance per world (World::shared), not a component.
//
// The ad service calls its completions and raises its ad events on a worker
// thread. Every one of them is handed to the main thread before it touches a
// field here, so the fields are only ever read and written on the main thread;
// a hand-off still queued when the manager goes is dropped.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/app_open_ads.h"
#include "platform/calendar.h"

namespace bf {

class World;

class AppOpenAdManager {
 public:
  static constexpr const char* kClassName = "AppOpenAdManager";
  // An ad is fresh for strictly less than this after it loaded.
  static constexpr TimeSpan kFreshFor = TimeSpan::fromSeconds(4 * 3600);

  struct Shared {
    std::unique_ptr<AppOpenAdManager> instance;
    bool ConfigOpenApp = true;
    bool ConfigResumeApp = true;
    // A mediated interstitial or rewarded video was asked for and is not closed yet.
    bool ResumeFromAds = false;
  };

  // Made on first use, with the tiers' unit ids from the world's AdSettings.
  static AppOpenAdManager& Instance(World& world);

  AppOpenAdManager(World& world, std::array<std::string, 3> tierUnits);
  ~AppOpenAdManager();
  AppOpenAdManager(const AppOpenAdManager&) = delete;
  AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

  // ---- the record, in declaration order ----
  const std::string ID_TIER_1;
  const std::string ID_TIER_2;
  const std::string ID_TIER_3;
  std::shared_ptr<AppOpenAd> ad;
  DateTime loadTime{0, DateKind::Utc};
  bool isShowingAd = false;
  bool showFirstOpen = false;
  int tierIndex = 1;

  void LoadAd();
  // Asks for an ad of the current tier.
  void LoadAOA();
  // Shows the loaded ad if it is still fresh and none is on screen.
  void ShowAdIfAvailable();
  bool IsAdAvailable() const;

  // 2 and 3 name their tiers; anything else is tier 1.
  const std::string& unitIdOf(int tier) const;

 private:
  struct Alive {
    AppOpenAdManager* self;
  };

  // Wraps a handler so that, called on any thread, it runs on the main thread
  // with the manager, or not at all once the manager is gone.
  template <class F>
  auto onMainThread(F handler);
  void assertMainThread() const;

  void loadDone(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error);
  void dismissed();
  void failedToPresent(const AdError& error);
  void presented();
  void impressionRecorded();
  void paid(const AdValue& value);

  World& world_;
  std::shared_ptr<Alive> alive_;
};

// The start routine's last step, shared by the launcher and the ad facade:
// initialise the app-open ad service, then LoadAd of the shared manager (on the
// main thread). Main thread.
void initialiseAppOpenAds(World& world);

}  // namespace bf
