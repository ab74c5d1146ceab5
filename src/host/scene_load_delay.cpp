/*
 * Writes the delay, asserted to be non-negative, into the world's internal state, replacing any
 * earlier one.
 */
#include "host/scene_load_delay.h"

#include <cassert>

#include "host/world_impl.h"

namespace bf {

void setSceneLoadDelay(World& world, double seconds) {
  assert(seconds >= 0 && "a load delay is seconds from 0");
  world.impl().sceneLoadDelay = seconds;
}

}  // namespace bf
