#pragma once
// The effect pools: one class per kind of effect, each a fixed list of inactive
// copies filled at level start and reached through its class-wide instance.
// They differ only in their names (kept as the scene and callers know them)
// and in what they hold; the mechanism is effect_pool.h.
#include <vector>

#include "actors/effect_pool.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

// Holds blood bursts.
class ObjectPool final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPool";
  static void reflect(ClassBuilder<ObjectPool>& b) { b.field("amountToPool", &ObjectPool::amountToPool); }

  struct Shared {
    Ref<ObjectPool> SharedInstance;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPool* instanceIn(World& w) { return w.shared<ObjectPool>().SharedInstance.get(); }

  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject() { return pool::take(pooledObjects, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds blasts over a rival killed by the hunter or trapper role.
class ObjectPool2 final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPool2";
  static void reflect(ClassBuilder<ObjectPool2>& b) { b.field("amountToPool", &ObjectPool2::amountToPool); }

  struct Shared {
    Ref<ObjectPool2> SharedInstance2;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPool2* instanceIn(World& w) { return w.shared<ObjectPool2>().SharedInstance2.get(); }

  std::vector<ObjectRef> pooledObjects2;
  const Template* objectToPool2 = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject2() { return pool::take(pooledObjects2, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds the gunner's attack effect.
class ObjectPool3 final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPool3";
  static void reflect(ClassBuilder<ObjectPool3>& b) { b.field("amountToPool", &ObjectPool3::amountToPool); }

  struct Shared {
    Ref<ObjectPool3> SharedInstance3;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPool3* instanceIn(World& w) { return w.shared<ObjectPool3>().SharedInstance3.get(); }

  std::vector<ObjectRef> pooledObjects3;
  const Template* objectToPool3 = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject3() { return pool::take(pooledObjects3, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds the sword's attack effect.
class ObjectPoolSwordFx final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPoolSwordFx";
  static void reflect(ClassBuilder<ObjectPoolSwordFx>& b) { b.field("amountToPool", &ObjectPoolSwordFx::amountToPool); }

  struct Shared {
    Ref<ObjectPoolSwordFx> SharedInstanceSwordFx;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPoolSwordFx* instanceIn(World& w) { return w.shared<ObjectPoolSwordFx>().SharedInstanceSwordFx.get(); }

  std::vector<ObjectRef> pooledObjectsSwordFx;
  const Template* objectToPool3 = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject3() { return pool::take(pooledObjectsSwordFx, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds the hunter's attack effect.
class ObjectPoolBazzokaFX final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPoolBazzokaFX";
  static void reflect(ClassBuilder<ObjectPoolBazzokaFX>& b) { b.field("amountToPool", &ObjectPoolBazzokaFX::amountToPool); }

  struct Shared {
    Ref<ObjectPoolBazzokaFX> SharedInstance4;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPoolBazzokaFX* instanceIn(World& w) { return w.shared<ObjectPoolBazzokaFX>().SharedInstance4.get(); }

  std::vector<ObjectRef> pooledObjects4;
  const Template* objectToPool3 = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject3() { return pool::take(pooledObjects4, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds the assassin's attack effect (filled, never taken).
class ObjectPoolAssassinFx final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPoolAssassinFx";
  static void reflect(ClassBuilder<ObjectPoolAssassinFx>& b) { b.field("amountToPool", &ObjectPoolAssassinFx::amountToPool); }

  struct Shared {
    Ref<ObjectPoolAssassinFx> SharedInstance3;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPoolAssassinFx* instanceIn(World& w) { return w.shared<ObjectPoolAssassinFx>().SharedInstance3.get(); }

  std::vector<ObjectRef> pooledObjects3;
  const Template* objectToPool3 = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject3() { return pool::take(pooledObjects3, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds debris of broken props.
class ObjectPoolExplose final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPoolExplose";
  static void reflect(ClassBuilder<ObjectPoolExplose>& b) { b.field("amountToPool", &ObjectPoolExplose::amountToPool); }

  struct Shared {
    Ref<ObjectPoolExplose> SharedInstanceExplose;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPoolExplose* instanceIn(World& w) { return w.shared<ObjectPoolExplose>().SharedInstanceExplose.get(); }

  std::vector<ObjectRef> pooledObjectsExplose;
  const Template* objectToPoolExplose = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject3() { return pool::take(pooledObjectsExplose, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds ice prisons of frozen enemies.
class ObjectPoolIcePrison final : public Component {
 public:
  static constexpr const char* kClassName = "ObjectPoolIcePrison";
  static void reflect(ClassBuilder<ObjectPoolIcePrison>& b) { b.field("amountToPool", &ObjectPoolIcePrison::amountToPool); }

  struct Shared {
    Ref<ObjectPoolIcePrison> SharedInstanceni;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjectPoolIcePrison* instanceIn(World& w) { return w.shared<ObjectPoolIcePrison>().SharedInstanceni.get(); }

  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject() { return pool::take(pooledObjects, amountToPool); }

  void awake() override;
  void start() override;
};

// Holds lightning strikes.
class ObjecPoolLightning final : public Component {
 public:
  static constexpr const char* kClassName = "ObjecPoolLightning";
  static void reflect(ClassBuilder<ObjecPoolLightning>& b) { b.field("amountToPool", &ObjecPoolLightning::amountToPool); }

  struct Shared {
    Ref<ObjecPoolLightning> SharedInstancen;  // the pool of the loaded scene; none once it is unloaded
  };
  static ObjecPoolLightning* instanceIn(World& w) { return w.shared<ObjecPoolLightning>().SharedInstancen.get(); }

  std::vector<ObjectRef> pooledObjects;
  const Template* objectToPool = nullptr;
  int amountToPool = 0;

  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* GetPooledObject() { return pool::take(pooledObjects, amountToPool); }

  void awake() override;
  void start() override;
};

}  // namespace bf
