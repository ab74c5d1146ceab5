/*
 * Gives each world one RenderSettings, made on first request and found through the world's
 * services after that.
 */
#include "platform/render_settings.h"

#include <memory>

#include "platform/world.h"

namespace bf {

RenderSettings& RenderSettings::of(World& world) {
  if (auto* s = world.service<RenderSettings>()) return *s;
  auto owned = std::make_unique<RenderSettings>();
  auto& s = *owned;
  world.setService(std::move(owned));
  return s;
}

}  // namespace bf
