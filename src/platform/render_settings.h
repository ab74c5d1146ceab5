#pragma once
// Scene-wide looks of one world: the sky. Each scene sets its own when built.
#include "platform/material.h"

namespace bf {

class World;

struct RenderSettings {
  // The world's settings, made on first use.
  static RenderSettings& of(World& world);

  Material sky{"DefaultSky", Color{0.55f, 0.75f, 0.95f, 1}};
};

}  // namespace bf
