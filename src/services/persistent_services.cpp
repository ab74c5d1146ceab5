/*
 * Creates four objects, marks each to be kept across scene loads and then adds its components. It
 * does not check for earlier copies, so a second call would create a second set.
 */
#include "services/persistent_services.h"

#include "platform/world.h"
#include "services/ads_controller.h"
#include "services/app_open_ad_launcher.h"
#include "services/firebase_analytics_controller.h"
#include "services/firebase_remote_config.h"
#include "services/max_ads_controller.h"

namespace bf {

void startPersistentServices(World& world, const AdSettings& ads) {
  GameObject& remote = world.createObject(FireBaseRemoteConfig::kClassName);
  world.keepAcrossLoads(remote);
  remote.addComponent<FireBaseRemoteConfig>();

  GameObject& analytics = world.createObject(FirebaseAnalyticsController::kClassName);
  world.keepAcrossLoads(analytics);
  analytics.addComponent<FirebaseAnalyticsController>();
  analytics.addComponent<DataController>();

  GameObject& obj = world.createObject(AdsController::kClassName);
  world.keepAcrossLoads(obj);
  auto& mediation = obj.addComponent<MaxAdsController>(ads);
  // The mediation controller is added first because the facade is given a pointer to it; both sit
  // on one kept object.
  obj.addComponent<AdsController>().maxAds = &mediation;

  GameObject& appOpen = world.createObject(AppOpenAdLauncher::kClassName);
  world.keepAcrossLoads(appOpen);
  appOpen.addComponent<AppOpenAdLauncher>();
}

}  // namespace bf
