// GameManager: the end of a level. The win and lose sequences, the revive and
// the level progression come with the level-end work; here a won level is
// marked, and both ways out reload the scene.
#include "flow/game_manager.h"
#include "flow/tags.h"
#include "platform/log.h"

namespace bf {

void GameManager::GameWin() {
  isGameWin = true;
  world().log().info("level won");
}

void GameManager::RevivePlayer() {
  // Paid by a rewarded video; none is ready yet.
}

void GameManager::Nothanks() { world().loadScene(names::gameScene); }

void GameManager::RetryLevel() { world().loadScene(names::gameScene); }

}  // namespace bf
