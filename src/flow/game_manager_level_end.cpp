// GameManager: kills and the end of a level. Interim: the full sequences land
// next; a kill lowers the count, both ways out reload the scene.
#include "flow/game_manager.h"
#include "flow/tags.h"
#include "platform/log.h"

namespace bf {

void GameManager::AnEnemyKilled() {
  enemy -= 1;
  killAtATime += 1;
}
Routine GameManager::KillTime() { co_return; }
Routine GameManager::CheckIfMoreThan2() { co_return; }
void GameManager::DoRandomImage() {}

void GameManager::GameWin() {
  isGameWin = true;
  world().log().info("level won");
}
Routine GameManager::GameWinSceen() { co_return; }
void GameManager::GameOver() { isGameEnd = true; }
Routine GameManager::GameOverSceen() { co_return; }

void GameManager::RevivePlayer() {}
void GameManager::Nothanks() { world().loadScene(names::gameScene); }
void GameManager::RetryLevel() { world().loadScene(names::gameScene); }
void GameManager::ResetGameScene() { world().loadScene(names::gameScene); }
void GameManager::RetryLevelDelay(float) { world().loadScene(names::gameScene); }
Routine GameManager::RetryLevelx() { co_return; }
Routine GameManager::RetryLevelD(float) { co_return; }
Routine GameManager::doFill() { co_return; }

}  // namespace bf
