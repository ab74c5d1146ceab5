#pragma once
// What the lucky wheel asks of the level's controller, without the
// controller's header: the controller hands itself in on waking, the wheel
// finds it through the world.
#include "platform/handle.h"

namespace bf {

class Component;
class World;

class WheelPrizes {
 public:
  struct Shared {
    Ref<Component> owner;  // reads as none once the controller's scene unloads
    WheelPrizes* prizes = nullptr;
  };
  static WheelPrizes* of(World& world);
  static void provide(World& world, Component& owner, WheelPrizes& prizes);

  // Pays what sector `sector` (1 to 7) holds.
  virtual void RewardPlayerSpin(int sector) = 0;
  // Through the shared sound-effect player: a prize or bar reward, and a
  // video spin starting.
  virtual void playRewardSound() = 0;
  virtual void playSpinSound() = 0;

 protected:
  ~WheelPrizes() = default;
};

}  // namespace bf
