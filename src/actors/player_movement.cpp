#include "actors/player_movement.h"

#include "platform/world.h"

namespace bf {

void PlayerMovement::reflect(ClassBuilder<PlayerMovement>& b) {
  b.shared("moveSpeed", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().moveSpeed; })
      .shared("size", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().size; })
      .shared("atkSpeed", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().atkSpeed; })
      .shared("numberKill", [](PlayerMovement& p) -> int& { return p.world().shared<PlayerMovement>().numberKill; })
      .op("UpdateSize", &PlayerMovement::UpdateSize);
}

void PlayerMovement::UpdateSize() {
  float s = world().shared<PlayerMovement>().size;
  transform().setLocalScale({s, s, s});
}

}  // namespace bf
