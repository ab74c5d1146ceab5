/*
 * Counts how often a screen is enabled and asks for an interstitial on the third time; both
 * components share one helper but bring their own counter and placement.
 */
#include "economy/show_inter_after_3_time.h"

#include <string>
#include <string_view>

#include "base/placements.h"
#include "platform/world.h"
#include "services/ads_controller.h"

namespace bf {

namespace {

void countShowing(World& world, int& t, std::string_view placement) {
  if (++t <= 2) return;
  // Reset before the facade is looked up, so a third showing without one still starts a new count.
  t = 0;
  if (AdsController* ads = AdsController::Instance(world)) ads->ShowInterstitial(std::string(placement));
}

}  // namespace

void ShowInterAfter3TimeInOutShop::reflect(ClassBuilder<ShowInterAfter3TimeInOutShop>& b) {
  b.field("t", &ShowInterAfter3TimeInOutShop::t);
}
void ShowInterAfter3TimeInOutShop::onEnable() { countShowing(world(), t, placements::threeTimesShop); }

void ShowInterAfter3TimeInOutSkin::reflect(ClassBuilder<ShowInterAfter3TimeInOutSkin>& b) {
  b.field("t", &ShowInterAfter3TimeInOutSkin::t);
}
void ShowInterAfter3TimeInOutSkin::onEnable() { countShowing(world(), t, placements::threeTimesSkin); }

}  // namespace bf
