/*
 * Starts the controller's totalEnemy and enemy equal, or does nothing when there is no controller.
 */
#include "flow/total_en_count.h"

#include "flow/game_manager.h"
#include "platform/world.h"

namespace bf {

void TotalEnCount::start() {
  GameManager* gm = GameManager::instanceIn(world());
  if (!gm) return;
  gm->totalEnemy = transform().childCount();
  gm->enemy = gm->totalEnemy;
}

}  // namespace bf
