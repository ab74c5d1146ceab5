/*
 * Runs one skin card, from its price and video count to its Use and Remove buttons. Buy and AdsBuy
 * are two ways to pay that both end in unlock, which stores the ownership, has the ShopKeeper wear
 * the skin and updates the preview. start sets the card up from the stored values, and lateUpdate
 * then keeps the buttons in step with the stored selection, so changes made through other cards
 * show up here too.
 */
#include "economy/character_info.h"

#include <memory>
#include <string>

#include "base/placements.h"
#include "base/pref_keys.h"
#include "economy/shop_keeper.h"
#include "economy/skins_child_control.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "services/ads_controller.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void CharacterInfo::reflect(ClassBuilder<CharacterInfo>& b) {
  b.field("characterNumber", &CharacterInfo::characterNumber)
      .field("characterPrice", &CharacterInfo::characterPrice)
      .field("characterVideosAds", &CharacterInfo::characterVideosAds)
      .field("characterVideosAdsTotal", &CharacterInfo::characterVideosAdsTotal)
      .field("canClick", &CharacterInfo::canClick)
      .op("Buy", &CharacterInfo::Buy)
      .op("AdsBuy", &CharacterInfo::AdsBuy)
      .op("changeClick", &CharacterInfo::changeClick);
}

bool CharacterInfo::IsUnlocked() const { return skinUnlocked(world(), characterNumber); }

bool CharacterInfo::isUse() const {
  const ShopKeeper* keeper = ShopKeeper::of(world());
  // With no keeper nothing counts as worn, so start offers Use for an owned skin.
  return keeper && keeper->characterInPlay() == characterNumber;
}

void CharacterInfo::showCount() {
  if (Text* t = adsCountText.get())
    t->text = std::to_string(characterVideosAds) + "/" + std::to_string(characterVideosAdsTotal);
  if (Text* t = CoinCountText.get()) t->text = std::to_string(characterPrice);
}

void CharacterInfo::hidePurchase() {
  show(ButtonBuy, false);
  show(ButtonWatchAds, false);
}

void CharacterInfo::start() {
  // Clears a mute that the reflected field may have been loaded with.
  canClick = true;
  const bool unlocked = IsUnlocked();
  const bool selected = isUse();
  // Only a skin the player owns offers to be worn.
  show(Use, !selected && unlocked);
  show(Remove, selected);
  if (unlocked) hidePurchase();
  // The video count comes from the preferences and replaces whatever the record held; a negative
  // stored value counts as 0.
  characterVideosAds = world().prefs().getInt(keys::characterVideosAds(characterNumber), 0);
  if (characterVideosAds < 0) characterVideosAds = 0;
  showCount();
}

void CharacterInfo::lateUpdate() {
  // The stored index decides here, while start asks for the character in play; the two can differ
  // until the main menu respawns the character. With nothing stored, skin 0 counts as selected.
  if (world().prefs().getInt(keys::playerIndex, 0) == characterNumber) {
    show(Use, false);
    show(Remove, true);
    hidePurchase();
  } else {
    show(Use, IsUnlocked());
    show(Remove, false);
  }
}

void CharacterInfo::showInPreview() {
  GameObject* parent = CharParent.get();
  if (SkinsChildControl* preview = parent ? parent->getComponent<SkinsChildControl>() : nullptr)
    preview->BuyShowAtNumber(characterNumber);
}

// Called only once the price is paid or the last video is earned, as it checks neither itself.
void CharacterInfo::unlock() {
  hidePurchase();
  world().prefs().setInt(keys::character(characterNumber), 1);
  if (ShopKeeper* keeper = ShopKeeper::of(world())) keeper->wearCharacter(characterNumber);
  showInPreview();
}

void CharacterInfo::Buy() {
  ShopKeeper* keeper = ShopKeeper::of(world());
  if (!keeper || IsUnlocked()) return;  // an owned skin is never paid for again
  // Payment is tried before canClick is looked at, so the mute holds back only the notice: a
  // player who gains enough coins within the 1.1 s can still buy.
  if (keeper->payForItem(characterPrice)) {
    unlock();
    return;
  }
  if (!canClick) return;
  canClick = false;
  keeper->showNotEnoughMoney();
  // On real time, and not a routine: closing the screen must not leave the card muted.
  Ref<CharacterInfo> self(this);
  // The callback holds a Ref instead of a bare pointer, so a card destroyed during the delay is
  // skipped.
  Tweens::of(world()).delayedCall(kNoticeGapSeconds, [self] {
    if (CharacterInfo* card = self.get()) card->changeClick();
  });
}

void CharacterInfo::AdsBuy() {
  AdsController* ads = AdsController::Instance(world());
  if (!ads || IsUnlocked()) return;
  // Each request carries its own earned mark: an earlier one can never pay for this.
  auto earned = std::make_shared<bool>(false);
  ads->ShowVideoAds(
      Ref<Component>(this), [earned] { *earned = true; },
      [this, earned] {
        // Ownership is checked again because the skin may have been bought with coins after the
        // video was requested.
        if (!*earned || IsUnlocked()) return;
        // With a total of 3, the first two videos store 1 and 2, and the third finds 2 < 2 false
        // and unlocks. A total of 1 or less unlocks on the first video.
        if (characterVideosAds < characterVideosAdsTotal - 1) {
          ++characterVideosAds;
          showCount();
          world().prefs().setInt(keys::characterVideosAds(characterNumber), characterVideosAds);
          return;
        }
        unlock();
      },
      placements::skin);
}

}  // namespace bf
