/*
 * Runs the start delay as a routine begun in start(), then leaves the rest to
 * initialiseAppOpenAds. Later resumes go straight to the shared manager, which decides for itself
 * whether it has an ad fit to show.
 */
#include "services/app_open_ad_launcher.h"

#include "services/app_open_ad_manager.h"

namespace bf {

namespace {
template <class V>
auto managerField(V AppOpenAdManager::*member) {
  // Returns a reference into the manager itself, so merely reading such a field makes the manager
  // if there is none yet.
  return [member](AppOpenAdLauncher& l) -> V& { return AppOpenAdManager::Instance(l.world()).*member; };
}
template <class V>
auto classWide(V AppOpenAdManager::Shared::*member) {
  // These values live beside the instance in Shared, so reaching them does not create a manager.
  return [member](AppOpenAdLauncher& l) -> V& { return l.world().shared<AppOpenAdManager>().*member; };
}
}  // namespace

void AppOpenAdLauncher::reflect(ClassBuilder<AppOpenAdLauncher>& b) {
  b.field("time", &AppOpenAdLauncher::time)
      .field("timeDelay", &AppOpenAdLauncher::timeDelay)
      .shared("ConfigOpenApp", classWide(&AppOpenAdManager::Shared::ConfigOpenApp))
      .shared("ConfigResumeApp", classWide(&AppOpenAdManager::Shared::ConfigResumeApp))
      .shared("ResumeFromAds", classWide(&AppOpenAdManager::Shared::ResumeFromAds))
      .shared("isShowingAd", managerField(&AppOpenAdManager::isShowingAd))
      .shared("showFirstOpen", managerField(&AppOpenAdManager::showFirstOpen))
      .shared("tierIndex", managerField(&AppOpenAdManager::tierIndex));
}

void AppOpenAdLauncher::awake() {
  auto& shared = world().shared<AppOpenAdLauncher>();
  // The first launcher to wake keeps the slot; a later one leaves it alone.
  if (!shared.Instance) shared.Instance = this;
}

void AppOpenAdLauncher::start() { LoadAppOpen(); }

void AppOpenAdLauncher::LoadAppOpen() { startRoutine(WaitThenStart()); }

Routine AppOpenAdLauncher::WaitThenStart() {
  co_await waitSeconds(kStartDelaySeconds);
  initialiseAppOpenAds(world());
}

void AppOpenAdLauncher::onApplicationPause(bool paused) {
  // Going to the background also arrives here; only the return matters.
  if (paused) return;
  const auto& shared = world().shared<AppOpenAdManager>();
  // Both flags are tested before Instance() is called, so a resume that is switched off or caused
  // by a mediated ad does not create the manager.
  if (shared.ConfigResumeApp && !shared.ResumeFromAds) AppOpenAdManager::Instance(world()).ShowAdIfAvailable();
}

}  // namespace bf
