#pragma once
// A teleport pad: the player or a rival stepping on it is moved to `teleportTo`.
// The cool-downs are shared by every pad of the world, one for the player and one
// for the rivals, so a traveller landing on the paired pad is not sent straight back.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflection.h"
#include "platform/routine.h"

namespace bf {

class Collider;
class Transform;

class Teleport final : public Component {
 public:
  static constexpr const char* kClassName = "Teleport";
  static void reflect(ClassBuilder<Teleport>& b);

  struct Shared {
    double latestCdTime = 0;   // game time of the last player hop
    double latestCdTimeE = 0;  // game time of the last rival hop
  };

  float timeCD = 1.5f;
  ObjectRef teleportTo;     // the destination point
  ObjectRef temp;           // the last traveller to step on this pad
  float timeTeleport = 0.3f;  // each of the two waits of a rival's hop
  ObjectRef Door, DoorTel;  // the pad's visuals, hidden during a hop

  void DoTeleport();
  void done();
  Routine DoTeleportE(ObjectRef traveller);

  void awake() override;
  void onTriggerEnter(Collider& other) override;

 private:
  // The player's hop keeps its own traveller: a rival stepping on the pad in the
  // middle of it overwrites `temp`, and must not keep the player locked.
  ObjectRef playerTraveller_;
  void showDoors(bool on);
};

}  // namespace bf
