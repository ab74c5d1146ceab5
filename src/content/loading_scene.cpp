#include "content/loading_scene.h"

#include "flow/tags.h"
#include "platform/world.h"

namespace bf {

void buildLoadingScene(World& world) {
  world.createObject("LoadingScreen");
  world.loadScene(names::gameScene);
}

}  // namespace bf
