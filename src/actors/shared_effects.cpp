#include "actors/shared_effects.h"

#include "actors/bg_script.h"
#include "actors/effect_pools.h"
#include "actors/sfx_script.h"
#include "actors/trapper_pool.h"
#include "platform/audio.h"
#include "platform/world.h"

namespace bf::shared_effects {

namespace {
// The source on the single instance's own object (set when it wakes, so it is
// there before the instance's start takes it): no search of the world per sound.
template <class Single>
AudioSource* sourceOf(World& world) {
  Single* single = Single::instanceIn(world);
  return single ? single->gameObject().template getComponent<AudioSource>() : nullptr;
}
}  // namespace

AudioSource* sfxSource(World& world) { return sourceOf<SfxScript>(world); }
AudioSource* musicSource(World& world) { return sourceOf<BgScript>(world); }

namespace {
// The level's pool of this class, asked for a free copy.
template <class Pool, class Take>
GameObject* takeFrom(World& world, Take take) {
  Pool* pool = Pool::instanceIn(world);
  return pool ? (pool->*take)() : nullptr;
}
}  // namespace

GameObject* take(World& world, std::string_view poolClass) {
  // A world may put its own takers in place (tests do); otherwise the scene's pools.
  if (auto& takers = world.shared<Takers>(); takers.take) return takers.take(poolClass);
  if (poolClass == ObjectPool::kClassName) return takeFrom<ObjectPool>(world, &ObjectPool::GetPooledObject);
  if (poolClass == ObjectPool2::kClassName) return takeFrom<ObjectPool2>(world, &ObjectPool2::GetPooledObject2);
  if (poolClass == ObjectPool3::kClassName) return takeFrom<ObjectPool3>(world, &ObjectPool3::GetPooledObject3);
  if (poolClass == ObjectPoolSwordFx::kClassName)
    return takeFrom<ObjectPoolSwordFx>(world, &ObjectPoolSwordFx::GetPooledObject3);
  if (poolClass == ObjectPoolBazzokaFX::kClassName)
    return takeFrom<ObjectPoolBazzokaFX>(world, &ObjectPoolBazzokaFX::GetPooledObject3);
  if (poolClass == ObjectPoolAssassinFx::kClassName)
    return takeFrom<ObjectPoolAssassinFx>(world, &ObjectPoolAssassinFx::GetPooledObject3);
  if (poolClass == ObjectPoolExplose::kClassName)
    return takeFrom<ObjectPoolExplose>(world, &ObjectPoolExplose::GetPooledObject3);
  if (poolClass == ObjectPoolIcePrison::kClassName)
    return takeFrom<ObjectPoolIcePrison>(world, &ObjectPoolIcePrison::GetPooledObject);
  if (poolClass == ObjecPoolLightning::kClassName)
    return takeFrom<ObjecPoolLightning>(world, &ObjecPoolLightning::GetPooledObject);
  // The trapper's one trap, whether or not it is out: throwing it again re-throws it.
  if (poolClass == TrapperPool::kClassName) {
    TrapperPool* traps = TrapperPool::instanceIn(world);
    return traps ? traps->GetPooledObject() : nullptr;
  }
  return nullptr;
}

}  // namespace bf::shared_effects
