#pragma once
// What the win screen's multiplier bar asks of the level's controller, without
// the controller's header: the controller hands itself in on waking, the bar
// finds it through the world.
#include "platform/handle.h"

namespace bf {

class Component;
class World;

class LevelRewards {
 public:
  struct Shared {
    Ref<Component> owner;  // reads as none once the controller's scene unloads
    LevelRewards* rewards = nullptr;
  };
  // The level's rewards while its controller lives, or nullptr.
  static LevelRewards* of(World& world);
  static void provide(World& world, Component& owner, LevelRewards& rewards);

  virtual int baseLevelReward() const = 0;     // what one zone factor is worth
  virtual void bankLevelReward(int coins) = 0;  // after the multiplier video
  virtual void claimLevelReward() = 0;          // counts it up, then the next level
  virtual void rewardClickFeedback() = 0;       // a button's haptic tick

 protected:
  ~LevelRewards() = default;
};

}  // namespace bf
