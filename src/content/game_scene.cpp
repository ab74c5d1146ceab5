#include "content/game_scene.h"

#include "content/game.h"
#include "platform/world.h"

namespace bf {

void buildGameScene(World& world, const GameSettings& /*settings*/) { world.createObject("GameScene"); }

}  // namespace bf
