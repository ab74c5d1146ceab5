#pragma once
// What the shop's cards and previews ask of the level's controller, without the
// controller's header: the controller hands itself in on waking, the cards find
// it through the world. A purchase pays from what is owned and adds to the
// lifetime spend in one step, so nothing is paid twice or lost.
#include "platform/handle.h"

namespace bf {

class Component;
class World;

class ShopKeeper {
 public:
  struct Shared {
    Ref<Component> owner;  // reads as none once the controller's scene unloads
    ShopKeeper* keeper = nullptr;
  };
  static ShopKeeper* of(World& world);
  static void provide(World& world, Component& owner, ShopKeeper& keeper);

  // Pays `price` from what is owned and adds it to "totalSpent": false, and
  // nothing changes, when the player is short.
  virtual bool payForItem(int price) = 0;
  virtual void showNotEnoughMoney() = 0;
  // The character spawned now (`GameManager.playerIndex`).
  virtual int characterInPlay() const = 0;
  // Stores `n` as the selection and rebuilds the player character as it.
  virtual void wearCharacter(int n) = 0;
  // Rebuilds the player character as skin `n`, the store untouched.
  virtual void respawnCharacter(int n) = 0;
  // The upgrade panel's refresh: speed, size, attack speed.
  virtual void refreshUpgrades() = 0;
  // The pet in use: 0 none, k pet number k - 1.
  virtual int petChoice() const = 0;
  // Stores the choice and makes the pet in the arena match it.
  virtual void choosePet(int choice) = 0;

 protected:
  ~ShopKeeper() = default;
};

}  // namespace bf
