// The controller's side of the character and pet shop: payments, the
// not-enough-money notice, and the character and pet the shop's choices put
// into the level.
#include <string>

#include "actors/pet_follow.h"
#include "base/pref_keys.h"
#include "flow/game_manager.h"
#include "flow/stored_index.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace bf {

void GameManager::reflectShop(ClassBuilder<GameManager>& b) {
  b.field("noticeNotEnoughMoney", &GameManager::noticeNotEnoughMoney)
      .op("showNoticeDontHaveMoney", &GameManager::showNoticeDontHaveMoney);
}

bool GameManager::payForItem(int price) {
  if (!spendCoins(price)) return false;
  totalSpent = saturatingAdd(totalSpent, price);
  world().prefs().setInt(keys::totalSpent, totalSpent);
  return true;
}

void GameManager::showNoticeDontHaveMoney() {
  GameObject* notice = noticeNotEnoughMoney.get();
  if (!notice) return;
  Tweens& tw = Tweens::of(world());
  // A notice still rising goes back to its place first, so the place kept is its own.
  if (noticeShowing_) tw.killTweensOf(*notice, true);
  const Vec3 home = notice->transform().position();
  notice->setActive(true);
  noticeShowing_ = true;
  const float to = gameObject().transform().localPosition().y - 10;
  ObjectRef ref = *notice;
  tw.sequence().append(tw.localY(*notice, to, 1)).linkTo(*notice).onComplete([this, ref, home] {
    noticeShowing_ = false;
    if (GameObject* n = ref.get()) {
      n->setActive(false);
      n->transform().setPosition(home);
    }
  });
}

void GameManager::wearCharacter(int n) {
  world().prefs().setInt(keys::playerIndex, n);
  respawnCharacter(n);
}

void GameManager::respawnCharacter(int n) {
  playerIndex = n;
  DestroyPlayer();
  SpawnPlayer();
}

void GameManager::refreshUpgrades() {
  checkSize();
  firstCheckSize();
  checkAtkSpeed();
  checkSpeed();
}

void GameManager::choosePet(int choice) {
  PetIndex = choice;
  world().prefs().setInt(keys::petIndex, choice);
  GameObject* holder = petFollowerObject.get();
  PetFollow* pets = holder ? holder->getComponent<PetFollow>() : nullptr;
  if (!pets) return;
  pets->DestroyPet();
  if (choice > 0) pets->SpawnPet();
}

}  // namespace bf
