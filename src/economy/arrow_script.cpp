#include "economy/arrow_script.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/placements.h"
#include "economy/level_rewards.h"
#include "economy/multiplier_zones.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "services/ads_controller.h"

namespace bf {

namespace {

// "+N". Formatted in place: GCC 12 warns (-Wrestrict, wrongly) on "+" + text.
std::string plusAmount(int amount) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "+%d", amount);
  return buf;
}

}  // namespace

void ArrowScript::reflect(ClassBuilder<ArrowScript>& b) {
  b.field("temp", &ArrowScript::temp)
      .field("xText", &ArrowScript::xText)
      .field("rewardPanel", &ArrowScript::rewardPanel)
      .op("clickAdsX", &ArrowScript::clickAdsX)
      .op("clickClaim", &ArrowScript::clickClaim);
}

void ArrowScript::onTriggerEnter2D(Collider2D& other) {
  const int factor = multiplier::factorOf(other.gameObject().tag());
  if (factor == 0) return;
  LevelRewards* rewards = LevelRewards::of(world());
  temp = (rewards ? rewards->baseLevelReward() : 0) * factor;
  if (Text* t = xText.get()) t->text = plusAmount(temp);
}

void ArrowScript::clickAdsX() {
  // The bar pays once: the coin panel is up, a further video would pay nothing.
  if (rewarded_) return;
  LevelRewards* rewards = LevelRewards::of(world());
  if (rewards) rewards->rewardClickFeedback();
  AdsController* ads = AdsController::Instance(world());
  if (!ads) return;
  auto earned = std::make_shared<bool>(false);
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned] {
        // Two requests made before the first reward pay once between them.
        if (!*earned || rewarded_) return;
        rewarded_ = true;
        if (GameObject* panel = rewardPanel.get()) panel->setActive(true);
        // What the arrow points at when the reward arrives, not at the tap.
        if (LevelRewards* r = LevelRewards::of(world())) r->bankLevelReward(temp);
      },
      placements::multiplierBar);
}

void ArrowScript::clickClaim() {
  if (claimed_) return;
  claimed_ = true;
  if (LevelRewards* rewards = LevelRewards::of(world())) {
    rewards->rewardClickFeedback();
    rewards->claimLevelReward();
  }
}

}  // namespace bf
