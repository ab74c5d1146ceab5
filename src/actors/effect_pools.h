#pragma once
// The effect pools: one class per kind of effect, each a fixed list of inactive
// copies filled at level start and reached through its class-wide instance.
// They differ only in their names (kept as the scene and callers know them)
// and in what they hold; the mechanism is EffectPool in effect_pool.h.
#include <vector>

#include "actors/effect_pool.h"

namespace bf {

// Holds blood bursts.
class ObjectPool final : public EffectPool<ObjectPool> {
 public:
  static constexpr const char* kClassName = "ObjectPool";
  struct Shared {
    Ref<ObjectPool> SharedInstance;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  GameObject* GetPooledObject() { return takeCopy(); }

  static Ref<ObjectPool>& instanceOf(Shared& s) { return s.SharedInstance; }
  std::vector<ObjectRef>& copies() { return pooledObjects; }
  const Template* effect() const { return objectToPool; }
};

// Holds blasts over a rival killed by the hunter or trapper role.
class ObjectPool2 final : public EffectPool<ObjectPool2> {
 public:
  static constexpr const char* kClassName = "ObjectPool2";
  struct Shared {
    Ref<ObjectPool2> SharedInstance2;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects2;
  const Template* objectToPool2 = nullptr;
  GameObject* GetPooledObject2() { return takeCopy(); }

  static Ref<ObjectPool2>& instanceOf(Shared& s) { return s.SharedInstance2; }
  std::vector<ObjectRef>& copies() { return pooledObjects2; }
  const Template* effect() const { return objectToPool2; }
};

// Holds the gunner's attack effect.
class ObjectPool3 final : public EffectPool<ObjectPool3> {
 public:
  static constexpr const char* kClassName = "ObjectPool3";
  struct Shared {
    Ref<ObjectPool3> SharedInstance3;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects3;
  const Template* objectToPool3 = nullptr;
  GameObject* GetPooledObject3() { return takeCopy(); }

  static Ref<ObjectPool3>& instanceOf(Shared& s) { return s.SharedInstance3; }
  std::vector<ObjectRef>& copies() { return pooledObjects3; }
  const Template* effect() const { return objectToPool3; }
};

// Holds the sword's attack effect.
class ObjectPoolSwordFx final : public EffectPool<ObjectPoolSwordFx> {
 public:
  static constexpr const char* kClassName = "ObjectPoolSwordFx";
  struct Shared {
    Ref<ObjectPoolSwordFx> SharedInstanceSwordFx;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjectsSwordFx;
  const Template* objectToPool3 = nullptr;
  GameObject* GetPooledObject3() { return takeCopy(); }

  static Ref<ObjectPoolSwordFx>& instanceOf(Shared& s) { return s.SharedInstanceSwordFx; }
  std::vector<ObjectRef>& copies() { return pooledObjectsSwordFx; }
  const Template* effect() const { return objectToPool3; }
};

// Holds the hunter's attack effect.
class ObjectPoolBazzokaFX final : public EffectPool<ObjectPoolBazzokaFX> {
 public:
  static constexpr const char* kClassName = "ObjectPoolBazzokaFX";
  struct Shared {
    Ref<ObjectPoolBazzokaFX> SharedInstance4;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects4;
  const Template* objectToPool3 = nullptr;
  GameObject* GetPooledObject3() { return takeCopy(); }

  static Ref<ObjectPoolBazzokaFX>& instanceOf(Shared& s) { return s.SharedInstance4; }
  std::vector<ObjectRef>& copies() { return pooledObjects4; }
  const Template* effect() const { return objectToPool3; }
};

// Holds the assassin's attack effect (filled, never taken).
class ObjectPoolAssassinFx final : public EffectPool<ObjectPoolAssassinFx> {
 public:
  static constexpr const char* kClassName = "ObjectPoolAssassinFx";
  struct Shared {
    Ref<ObjectPoolAssassinFx> SharedInstance3;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects3;
  const Template* objectToPool3 = nullptr;
  GameObject* GetPooledObject3() { return takeCopy(); }

  static Ref<ObjectPoolAssassinFx>& instanceOf(Shared& s) { return s.SharedInstance3; }
  std::vector<ObjectRef>& copies() { return pooledObjects3; }
  const Template* effect() const { return objectToPool3; }
};

// Holds debris of broken props.
class ObjectPoolExplose final : public EffectPool<ObjectPoolExplose> {
 public:
  static constexpr const char* kClassName = "ObjectPoolExplose";
  struct Shared {
    Ref<ObjectPoolExplose> SharedInstanceExplose;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjectsExplose;
  const Template* objectToPoolExplose = nullptr;
  GameObject* GetPooledObject3() { return takeCopy(); }

  static Ref<ObjectPoolExplose>& instanceOf(Shared& s) { return s.SharedInstanceExplose; }
  std::vector<ObjectRef>& copies() { return pooledObjectsExplose; }
  const Template* effect() const { return objectToPoolExplose; }
};

// Holds ice prisons of frozen enemies.
class ObjectPoolIcePrison final : public EffectPool<ObjectPoolIcePrison> {
 public:
  static constexpr const char* kClassName = "ObjectPoolIcePrison";
  struct Shared {
    Ref<ObjectPoolIcePrison> SharedInstanceni;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  GameObject* GetPooledObject() { return takeCopy(); }

  static Ref<ObjectPoolIcePrison>& instanceOf(Shared& s) { return s.SharedInstanceni; }
  std::vector<ObjectRef>& copies() { return pooledObjects; }
  const Template* effect() const { return objectToPool; }
};

// Holds lightning strikes.
class ObjecPoolLightning final : public EffectPool<ObjecPoolLightning> {
 public:
  static constexpr const char* kClassName = "ObjecPoolLightning";
  struct Shared {
    Ref<ObjecPoolLightning> SharedInstancen;  // the pool of the loaded scene; none once it is unloaded
  };
  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  GameObject* GetPooledObject() { return takeCopy(); }

  static Ref<ObjecPoolLightning>& instanceOf(Shared& s) { return s.SharedInstancen; }
  std::vector<ObjectRef>& copies() { return pooledObjects; }
  const Template* effect() const { return objectToPool; }
};

}  // namespace bf
