#include "services/persistent_services.h"

#include "platform/world.h"
#include "services/ads_controller.h"
#include "services/firebase_analytics_controller.h"
#include "services/max_ads_controller.h"

namespace bf {

void startPersistentServices(World& world, const AdSettings& ads) {
  GameObject& analytics = world.createObject(FirebaseAnalyticsController::kClassName);
  world.keepAcrossLoads(analytics);
  analytics.addComponent<FirebaseAnalyticsController>();

  GameObject& obj = world.createObject(AdsController::kClassName);
  world.keepAcrossLoads(obj);
  auto& mediation = obj.addComponent<MaxAdsController>(ads);
  obj.addComponent<AdsController>().maxAds = &mediation;
}

}  // namespace bf
