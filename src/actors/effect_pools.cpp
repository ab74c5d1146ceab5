/*
 * Gives each pool class its two hooks: awake stores the component in its class's shared slot, and
 * start fills its list through pool::fill. The slot is overwritten without a check, so a later
 * pool of the same class replaces the earlier one. A taker that runs between the two hooks finds
 * an empty list and gets no copy.
 */
#include "actors/effect_pools.h"

namespace bf {

void ObjectPool::awake() { world().shared<ObjectPool>().SharedInstance = *this; }
// An amount of 3 makes three inactive copies; 0 leaves the list empty without an error, even with
// no template set.
void ObjectPool::start() { pool::fill(gameObject(), objectToPool, amountToPool, pooledObjects); }

void ObjectPool2::awake() { world().shared<ObjectPool2>().SharedInstance2 = *this; }
void ObjectPool2::start() { pool::fill(gameObject(), objectToPool2, amountToPool, pooledObjects2); }

void ObjectPool3::awake() { world().shared<ObjectPool3>().SharedInstance3 = *this; }
void ObjectPool3::start() { pool::fill(gameObject(), objectToPool3, amountToPool, pooledObjects3); }

void ObjectPoolSwordFx::awake() { world().shared<ObjectPoolSwordFx>().SharedInstanceSwordFx = *this; }
void ObjectPoolSwordFx::start() { pool::fill(gameObject(), objectToPool3, amountToPool, pooledObjectsSwordFx); }

void ObjectPoolBazzokaFX::awake() { world().shared<ObjectPoolBazzokaFX>().SharedInstance4 = *this; }
void ObjectPoolBazzokaFX::start() { pool::fill(gameObject(), objectToPool3, amountToPool, pooledObjects4); }

// The slot has the same name as ObjectPool3's, but shared state is kept per class, so neither
// overwrites the other.
void ObjectPoolAssassinFx::awake() { world().shared<ObjectPoolAssassinFx>().SharedInstance3 = *this; }
void ObjectPoolAssassinFx::start() { pool::fill(gameObject(), objectToPool3, amountToPool, pooledObjects3); }

void ObjectPoolExplose::awake() { world().shared<ObjectPoolExplose>().SharedInstanceExplose = *this; }
void ObjectPoolExplose::start() { pool::fill(gameObject(), objectToPoolExplose, amountToPool, pooledObjectsExplose); }

void ObjectPoolIcePrison::awake() { world().shared<ObjectPoolIcePrison>().SharedInstanceni = *this; }
void ObjectPoolIcePrison::start() { pool::fill(gameObject(), objectToPool, amountToPool, pooledObjects); }

void ObjecPoolLightning::awake() { world().shared<ObjecPoolLightning>().SharedInstancen = *this; }
void ObjecPoolLightning::start() { pool::fill(gameObject(), objectToPool, amountToPool, pooledObjects); }

}  // namespace bf
