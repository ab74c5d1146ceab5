// GameManager: the reward bar's skin offer, taken for a rewarded video, and
// the draw of the next offer that the lucky wheel's re-draws share.
#include <memory>
#include <string>

#include "base/placements.h"
#include "base/pref_keys.h"
#include "economy/skin_offer.h"
#include "flow/game_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "services/ads_controller.h"

namespace bf {

void GameManager::getSkinAfter100Percent() {
  ClickHaptic();
  AdsController* ads = AdsController::Instance(world());
  if (!ads) return;
  auto earned = std::make_shared<bool>(false);
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned] {
        // A second video closed before the re-draw ran pays nothing more.
        if (!*earned || skinTakenNow_) return;
        const int skin = RewardSkinsIndex;
        if (skin < 1 || skin >= keys::kCharacterCount) {
          world().log().error("the offered character " + std::to_string(skin) + " is not one that can be unlocked");
          return;
        }
        skinTakenNow_ = true;
        playerIndex = skin;
        PrefStore& prefs = world().prefs();
        prefs.setInt(keys::playerIndex, playerIndex);
        prefs.setInt(keys::character(skin), 1);
        // Taken: the offer closes (its decline control would close it the same way).
        if (GameObject* panel = RewardPanel.get()) panel->setActive(false);
        invoke("reloadSkinReward", 0);
      },
      placements::skinAfter100Percent);
}

void GameManager::reloadSkinReward() {
  skinTakenNow_ = false;
  ++fillRun_;  // a fill still animating would paint the emptied bar full again
  latestFillBarPercent = 0;
  if (Text* t = fillText.get()) t->text = "0%";
  if (Image* bar = fillBar.get()) bar->setFillAmount(0);
  PrefStore& prefs = world().prefs();
  prefs.setInt(keys::latestFillBarPercent, 0);
  tempLRSI = RewardSkinsIndex;
  RewardSkinsIndex = drawSkinOffer(tempLRSI);
  prefs.setInt(keys::rewardSkinsIndex, RewardSkinsIndex);
  if (Image* preview = RewardSkinsImageIndex.get())
    if (RewardSkinsIndex < static_cast<int>(RewardSkins.size()))
      preview->picture = RewardSkins[static_cast<std::size_t>(RewardSkinsIndex)];
}

int GameManager::drawSkinOffer(int previous) {
  return skin_offer::draw(world().random(), {previous, CharacterSkinOpened, SpinSkinsIndex, SpinSkinsIndex2});
}

}  // namespace bf
