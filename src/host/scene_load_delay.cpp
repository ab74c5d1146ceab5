#include "host/scene_load_delay.h"

#include <cassert>
#include <cmath>

#include "host/world_impl.h"

namespace bf {

void setSceneLoadDelay(World& world, double seconds) {
  assert(std::isfinite(seconds) && seconds >= 0 && "a scene load delay is a finite, non-negative time");
  world.impl().sceneLoadDelay = seconds;
}

double sceneLoadDelay(const World& world) { return world.impl().sceneLoadDelay; }

}  // namespace bf
