/*
 * Runs one pet card. Coins and rewarded videos both lead to unlock, which stores the pet as owned,
 * makes it the keeper's choice and shows it in the preview. The card keeps no record of which pet
 * is in use: lateUpdate asks the ShopKeeper each time and sets Use and Remove to match, so
 * choosing a pet on one card updates the others. Pet numbers start at 0, but the keeper's choice
 * starts at 1 because 0 means no pet.
 */
#include "economy/pet_ui.h"

#include <string>

#include "base/placements.h"
#include "base/pref_keys.h"
#include "economy/pet_chill_preview_control.h"
#include "economy/shop_keeper.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "services/ads_controller.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void PetUI::reflect(ClassBuilder<PetUI>& b) {
  b.field("petNumber", &PetUI::petNumber)
      .field("petPrice", &PetUI::petPrice)
      .field("petVideosAds", &PetUI::petVideosAds)
      .field("petVideosAdsTotal", &PetUI::petVideosAdsTotal)
      .field("checks", &PetUI::checks)
      .op("Buy", &PetUI::Buy)
      .op("AdsBuy", &PetUI::AdsBuy)
      .op("UsePet", &PetUI::UsePet)
      .op("RemovePet", &PetUI::RemovePet);
}

// Only a stored 1 counts as owned; a missing entry reads as 0, so pet 0 has to be unlocked like
// the others.
bool PetUI::IsUnlocked() const { return world().prefs().getInt(keys::pet(petNumber), 0) == 1; }

void PetUI::showCount() {
  if (Text* t = adsCountText.get()) t->text = std::to_string(petVideosAds) + "/" + std::to_string(petVideosAdsTotal);
  if (Text* t = CoinCountText.get()) t->text = std::to_string(petPrice);
}

void PetUI::hidePurchase() {
  show(ButtonBuy, false);
  show(ButtonWatchAds, false);
}

void PetUI::lateUpdate() {
  const ShopKeeper* keeper = ShopKeeper::of(world());
  // Pet 2 is in use when the choice is 3. Without a keeper no pet is in use.
  const bool inUse = keeper && keeper->petChoice() == petNumber + 1;
  show(Remove, inUse);
  // Only a pet the player owns offers to be chosen.
  show(Use, !inUse && IsUnlocked());
}

void PetUI::start() {
  // Sets Use and Remove at once instead of leaving them as built until the first late update.
  lateUpdate();
  // lateUpdate doesn't touch the purchase buttons, so they are hidden here for a pet already owned
  // and in unlock for a new one.
  if (IsUnlocked()) hidePurchase();
  // Progress from earlier launches replaces the record's value, and a negative count is raised to
  // 0.
  petVideosAds = world().prefs().getInt(keys::petVideosAds(petNumber), 0);
  if (petVideosAds < 0) petVideosAds = 0;
  showCount();
}

void PetUI::showInPreview(int num) {
  GameObject* parent = CharParent.get();
  if (auto* preview = parent ? parent->getComponent<PetChillPreviewControl>() : nullptr) preview->BuyShowAtNumber(num);
}

// Does no payment check of its own; both callers have settled that first.
void PetUI::unlock() {
  hidePurchase();
  world().prefs().setInt(keys::pet(petNumber), 1);
  if (ShopKeeper* keeper = ShopKeeper::of(world())) keeper->choosePet(petNumber + 1);
  showInPreview(petNumber);
}

void PetUI::Buy() {
  ShopKeeper* keeper = ShopKeeper::of(world());
  if (!keeper || IsUnlocked()) return;  // an owned pet is never paid for again
  // A refused payment ends the tap here, with the card and the store unchanged by this method.
  if (!keeper->payForItem(petPrice)) return;
  unlock();
}

void PetUI::AdsBuy() {
  AdsController* ads = AdsController::Instance(world());
  if (!ads || IsUnlocked()) return;
  // A mark left set by an earlier video must not pay for this one.
  checks = false;
  ads->ShowVideoAds(
      Ref<Component>(this), [this] { checks = true; },
      [this] {
        // The pet may have been bought with coins since the request, and then the video must
        // neither count nor unlock it again.
        if (!checks || IsUnlocked()) return;
        // Spends the mark, so one earned video can't be counted twice.
        checks = false;
        // With a total of 2, the first video stores 1, and the second finds 1 < 1 false and
        // unlocks. The last video is not written to the count, as the pet's own entry takes over.
        if (petVideosAds < petVideosAdsTotal - 1) {
          ++petVideosAds;
          showCount();
          world().prefs().setInt(keys::petVideosAds(petNumber), petVideosAds);
          return;
        }
        unlock();
      },
      placements::pet);
}

void PetUI::UsePet(int num) {
  // Ownership is tested for the number passed in, and a locked pet leaves both the preview and the
  // choice as they were.
  if (world().prefs().getInt(keys::pet(num), 0) != 1) {
    world().log().warn("pet " + std::to_string(num) + " is locked; the choice stays");
    return;
  }
  showInPreview(petNumber);
  if (ShopKeeper* keeper = ShopKeeper::of(world())) keeper->choosePet(num + 1);
}

void PetUI::RemovePet() {
  GameObject* parent = CharParent.get();
  if (auto* preview = parent ? parent->getComponent<PetChillPreviewControl>() : nullptr) preview->RemoveView();
  // Choice 0 puts the pet away without touching its owned entry, so it can be chosen again for
  // free.
  if (ShopKeeper* keeper = ShopKeeper::of(world())) keeper->choosePet(0);
}

}  // namespace bf
