/*
 * Shows at most one pet model at a time, with every change going through showOnly, which also
 * records the index shown.
 */
#include "economy/pet_chill_preview_control.h"

#include "economy/preview_row.h"

#include "economy/shop_keeper.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

void PetChillPreviewControl::reflect(ClassBuilder<PetChillPreviewControl>& b) {
  b.op("LookSkinButton", &PetChillPreviewControl::LookSkinButton)
      .op("RemoveView", &PetChillPreviewControl::RemoveView)
      .op("BuyShowAtNumber", &PetChillPreviewControl::BuyShowAtNumber);
}

void PetChillPreviewControl::showOnly(int num) { shown_ = bf::showOnly(previews, num); }

void PetChillPreviewControl::start() {
  const ShopKeeper* keeper = ShopKeeper::of(world());
  // The keeper's choice counts from 1, with 0 for no pet: choice 3 shows preview 2, and choice 0
  // gives -1, which shows none.
  showOnly(keeper ? keeper->petChoice() - 1 : -1);
}

}  // namespace bf
