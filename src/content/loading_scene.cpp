#include "content/loading_scene.h"

#include "base/scene_names.h"
#include "platform/world.h"

namespace bf {

void buildLoadingScene(World& world) {
  world.createObject("LoadingScreen");
  world.loadScene(names::gameScene);
}

}  // namespace bf
