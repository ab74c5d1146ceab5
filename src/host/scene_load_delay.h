#pragma once
// A slow device for scripts: every later background scene load takes at least
// this many seconds of real time before it is ready (0: the normal speed).
#include "platform/world.h"

namespace bf {

void setSceneLoadDelay(World& world, double seconds);

}  // namespace bf
