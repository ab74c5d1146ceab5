#include "actors/shared_effects.h"

#include "platform/audio.h"
#include "platform/world.h"

namespace bf::shared_effects {

namespace {
AudioSource* sourceOf(World& world, std::string_view cls) {
  for (Component* c : world.componentsOfClass(cls))
    if (AudioSource* a = c->gameObject().getComponent<AudioSource>()) return a;
  return nullptr;
}
}  // namespace

AudioSource* sfxSource(World& world) { return sourceOf(world, "SfxScript"); }
AudioSource* musicSource(World& world) { return sourceOf(world, "BgScript"); }

GameObject* take(World& world, std::string_view poolClass) {
  auto& takers = world.shared<Takers>();
  return takers.take ? takers.take(poolClass) : nullptr;
}

}  // namespace bf::shared_effects
