#pragma once
// What the actors of a level ask of its controller and report to it, without
// the controller's header: the level controller implements this and hands
// itself in on waking; actors find it through the world. Kills come as one
// typed record (base/kill.h) and are applied here, in one place.
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/math.h"

namespace bf {

class Component;
class GameObject;
class World;
struct Kill;
struct Template;

class LevelRules {
 public:
  struct Shared {
    Ref<Component> owner;  // reads as none once the controller's scene unloads
    LevelRules* rules = nullptr;
  };
  // The level's rules while its controller lives, or nullptr.
  static LevelRules* of(World& world);
  // `rules` answer for the world until `owner` is destroyed.
  static void provide(World& world, Component& owner, LevelRules& rules);

  // ---- the level's state as actors read it ----
  virtual bool gamePaused() const = 0;
  virtual bool gameWon() const = 0;
  virtual bool playerIsMonster() const = 0;
  // Rivals that see the player do not swing at it (the first booster).
  virtual bool rivalsSparePlayer() const = 0;
  virtual int weaponSkin() const = 0;  // the player's weapon model
  virtual const Template* playerBlood() const = 0;
  virtual const Material& seeThroughMaterial() const = 0;
  // Where the player's own look waits while its body is seen through.
  virtual Material& keptPlayerMaterial() = 0;
  // The pet in use: 0 for none, k for pet number k - 1.
  virtual int petInUse() const = 0;

  // ---- what actors report ----
  // The killer's growth and its taking of the weight, the player's stats, the
  // opponents' count and the level's reaction, in that order.
  virtual void applyKill(const Kill& kill) = 0;
  virtual void shakeCamera(float intensity, float seconds) = 0;
  virtual void playerRevived() = 0;  // the revived player's ghost time
  virtual void clickFeedback() = 0;  // a button's haptic tick
  // The spawn flash replayed where a teleported player lands.
  virtual void flashSpawnAt(Vec3 where) = 0;
  // The player touched this coin: the grant and its burst (the coin itself hides).
  virtual void coinPickedUp(GameObject& coin) = 0;

 protected:
  ~LevelRules() = default;
};

}  // namespace bf
