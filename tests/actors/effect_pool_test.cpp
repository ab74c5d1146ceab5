/*
 * Checks the pools that lend out effect copies. A pool makes its copies, hidden, when it starts in
 * the first frame; after that a caller takes the first hidden one and shows it, and the copy
 * becomes free again by hiding itself when its timer ends. Being hidden is the one mark of a free
 * copy, so no test gives anything back. The later tests cover bad content and run one shared check
 * over the pool classes, which differ in the names of their members.
 */
#include "actors/effect_pool.h"

#include <gtest/gtest.h>

#include "actors/auto_disable_particle.h"
#include "actors/effect_pools.h"
#include "platform/particle_system.h"
#include "support/test_world.h"

namespace bf {
namespace {

constexpr double kShownFor = 0.5;
constexpr double kFrame = 1.0 / 60.0;

// A world with a self-hiding "Spark" effect and one blood pool of `amount` copies, filled.
struct PoolFixture {
  explicit PoolFixture(int amount) : world(test::makeWorld()) {
    world->registerTemplate("Spark", [](GameObject& root) {
      root.addComponent<ParticleSystem>();
      root.addComponent<AutoDisableParticle>().t = static_cast<float>(kShownFor);
    });
    GameObject& object = world->createObject("ObjectPool");
    pool = &object.addComponent<ObjectPool>();
    // The template and the amount must both be set before the first frame, because the pool reads
    // them when it fills.
    pool->objectToPool = world->findTemplate("Spark");
    pool->amountToPool = amount;
    world->runFrame();  // start: the pool fills
  }
  // Takes a copy and shows it, as every caller does.
  GameObject* takeAndShow() {
    // The pool gives null when it has no free copy, so a caller has to check before showing what
    // it got.
    GameObject* g = pool->GetPooledObject();
    if (g) g->setActive(true);
    return g;
  }
  // Adding 0.5 rounds to the nearest frame. 0.3 s is 18 frames, and a division that came out just
  // under 18 would otherwise be cut down to 17.
  void runSeconds(double s) { world->runFrames(static_cast<int>(s / kFrame + 0.5)); }

  std::unique_ptr<World> world;
  ObjectPool* pool = nullptr;
};

TEST(EffectPool, FillsInactiveRootCopiesThatHaveNotWoken) {
  for (int amount : {0, 1, 5}) {
    PoolFixture f(amount);
    ASSERT_EQ(f.pool->pooledObjects.size(), static_cast<std::size_t>(amount));
    std::uint64_t lastOrder = 0;
    for (const ObjectRef& r : f.pool->pooledObjects) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->name(), "Spark");
      EXPECT_FALSE(r->activeSelf());
      EXPECT_EQ(r->parent(), nullptr);
      // Rising creation order shows that the list keeps the copies in the order they were made.
      EXPECT_GT(r->creationOrder(), lastOrder);
      lastOrder = r->creationOrder();
    }
    // No copy played its particles or started its timer while being filled.
    EXPECT_TRUE(ParticleLog::of(*f.world).events.empty()) << amount;
    EXPECT_EQ(ObjectPool::instanceIn(*f.world), f.pool);
  }
}

TEST(EffectPool, AnEmptyPoolNeverHandsOutAnything) {
  PoolFixture f(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.takeAndShow(), nullptr);
}

TEST(EffectPool, HandsOutEachCopyInOrderThenNoneWithoutCreatingAny) {
  PoolFixture f(3);
  const std::size_t objectsBefore = f.world->objects().size();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(f.takeAndShow(), f.pool->pooledObjects[i].get()) << i;
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
  EXPECT_EQ(f.world->objects().size(), objectsBefore);
  EXPECT_EQ(f.pool->pooledObjects.size(), 3u);
}

TEST(EffectPool, ACopyTakenButNotShownIsStillFree) {
  PoolFixture f(2);
  GameObject* first = f.pool->GetPooledObject();
  // Taking a copy does not reserve it. A caller must show it before anyone asks again, or two
  // callers will share the same object.
  EXPECT_EQ(f.pool->GetPooledObject(), first);
}

TEST(EffectPool, ACopyComesBackWhenItHidesItself) {
  PoolFixture f(2);
  GameObject* first = f.takeAndShow();
  f.runSeconds(0.3);
  GameObject* second = f.takeAndShow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
  f.runSeconds(0.25);  // the first has been shown 0.55 s, the second 0.25 s
  EXPECT_EQ(f.pool->GetPooledObject(), first);
  f.takeAndShow();
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
  f.runSeconds(0.3);
  // The second copy was shown at 0.3 s and hid itself at 0.8 s. The clock now stands at 0.85 s,
  // and the first copy, shown again at 0.55 s, stays up until 1.05 s, so the second is the free
  // one.
  EXPECT_EQ(f.pool->GetPooledObject(), second);
}

TEST(EffectPool, OnlyTheFirstAmountToPoolCopiesAreHandedOut) {
  PoolFixture f(3);
  f.pool->amountToPool = 1;  // scene data changed after the fill: the list is not read past it
  EXPECT_NE(f.takeAndShow(), nullptr);
  // Two hidden copies are still in the list, but they lie beyond the new amount of 1.
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
}

TEST(EffectPool, ACopyDestroyedElsewhereIsSkipped) {
  PoolFixture f(2);
  f.world->destroy(*f.pool->pooledObjects[0]);
  // The pool is asked both before and after a frame, so that skipping the dead entry does not
  // depend on when the world clears away what was destroyed.
  EXPECT_EQ(f.pool->GetPooledObject(), f.pool->pooledObjects[1].get());
  f.world->runFrame();
  EXPECT_EQ(f.takeAndShow(), f.pool->pooledObjects[1].get());
  EXPECT_EQ(f.pool->GetPooledObject(), nullptr);
}

TEST(EffectPool, ABadFillIsAContentError) {
  struct Case {
    int amount;
    bool withTemplate;
  };
  // The first case has a template but a negative amount, the second a proper amount but no
  // template. Either one must throw when the pool starts, not when its fields are set.
  for (Case c : {Case{-1, true}, Case{2, false}}) {
    auto world = test::makeWorld();
    world->registerTemplate("Spark", [](GameObject&) {});
    auto& pool = world->createObject("ObjectPool").addComponent<ObjectPool>();
    pool.amountToPool = c.amount;
    if (c.withTemplate) pool.objectToPool = world->findTemplate("Spark");
    EXPECT_THROW(world->runFrame(), ContentError) << c.amount;
    // After a failed fill the pool must still answer with null. In the second case the amount says
    // 2 although no copy was made, so the amount alone cannot bound the search.
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
  }
}

// Each pool class fills its own list from its own template and takes from it;
// a later pool of a class replaces the class-wide instance.
template <class Pool, class Instance, class List, class Tpl, class Take>
void checkPoolClass(Instance instance, List list, Tpl tpl, Take take) {
  // The parts are passed as member pointers because the classes name them differently, such as
  // pooledObjects2 or pooledObjectsExplose. Only amountToPool has the same name in them all.
  auto world = test::makeWorld();
  world->registerTemplate("Spark", [](GameObject& root) {
    root.addComponent<AutoDisableParticle>().t = static_cast<float>(kShownFor);
  });
  auto make = [&] {
    Pool& p = world->createObject(Pool::kClassName).template addComponent<Pool>();
    p.*tpl = world->findTemplate("Spark");
    p.amountToPool = 2;
    return &p;
  };
  Pool* first = make();
  // No frame has run yet, so the instance must be claimed as the component is added, not when the
  // pool starts and fills.
  EXPECT_EQ((world->shared<Pool>().*instance).get(), first) << Pool::kClassName;
  Pool* second = make();
  EXPECT_EQ((world->shared<Pool>().*instance).get(), second) << Pool::kClassName;
  world->runFrame();
  ASSERT_EQ((second->*list).size(), 2u) << Pool::kClassName;
  for (int i = 0; i < 2; ++i) {
    GameObject* g = (second->*take)();
    ASSERT_EQ(g, (second->*list)[static_cast<std::size_t>(i)].get()) << Pool::kClassName;
    g->setActive(true);
  }
  // Both copies are showing by now, so the class's own take method has to run dry as well.
  EXPECT_EQ((second->*take)(), nullptr) << Pool::kClassName;
  // The amount must also be readable by its field name through the class info, with the value that
  // was set on the object directly.
  EXPECT_EQ(world->classInfo<Pool>().findField("amountToPool")->get(*second), FieldValue(2));
}

TEST(EffectPool, EveryPoolClassHasItsOwnInstanceListTemplateAndTake) {
  checkPoolClass<ObjectPool>(&ObjectPool::Shared::SharedInstance, &ObjectPool::pooledObjects,
                             &ObjectPool::objectToPool, &ObjectPool::GetPooledObject);
  checkPoolClass<ObjectPool2>(&ObjectPool2::Shared::SharedInstance2, &ObjectPool2::pooledObjects2,
                              &ObjectPool2::objectToPool2, &ObjectPool2::GetPooledObject2);
  checkPoolClass<ObjectPool3>(&ObjectPool3::Shared::SharedInstance3, &ObjectPool3::pooledObjects3,
                              &ObjectPool3::objectToPool3, &ObjectPool3::GetPooledObject3);
  checkPoolClass<ObjectPoolSwordFx>(&ObjectPoolSwordFx::Shared::SharedInstanceSwordFx,
                                    &ObjectPoolSwordFx::pooledObjectsSwordFx, &ObjectPoolSwordFx::objectToPool3,
                                    &ObjectPoolSwordFx::GetPooledObject3);
  checkPoolClass<ObjectPoolBazzokaFX>(&ObjectPoolBazzokaFX::Shared::SharedInstance4,
                                      &ObjectPoolBazzokaFX::pooledObjects4, &ObjectPoolBazzokaFX::objectToPool3,
                                      &ObjectPoolBazzokaFX::GetPooledObject3);
  checkPoolClass<ObjectPoolAssassinFx>(&ObjectPoolAssassinFx::Shared::SharedInstance3,
                                       &ObjectPoolAssassinFx::pooledObjects3, &ObjectPoolAssassinFx::objectToPool3,
                                       &ObjectPoolAssassinFx::GetPooledObject3);
  checkPoolClass<ObjectPoolExplose>(&ObjectPoolExplose::Shared::SharedInstanceExplose,
                                    &ObjectPoolExplose::pooledObjectsExplose, &ObjectPoolExplose::objectToPoolExplose,
                                    &ObjectPoolExplose::GetPooledObject3);
  checkPoolClass<ObjectPoolIcePrison>(&ObjectPoolIcePrison::Shared::SharedInstanceni,
                                      &ObjectPoolIcePrison::pooledObjects, &ObjectPoolIcePrison::objectToPool,
                                      &ObjectPoolIcePrison::GetPooledObject);
  checkPoolClass<ObjecPoolLightning>(&ObjecPoolLightning::Shared::SharedInstancen, &ObjecPoolLightning::pooledObjects,
                                     &ObjecPoolLightning::objectToPool, &ObjecPoolLightning::GetPooledObject);
}

// Both classes call their instance SharedInstance3, but each keeps it in its own Shared struct. If
// they shared one, the assassin pool made second would take the gunner pool's place.
TEST(EffectPool, TheAssassinPoolDoesNotShareTheGunnerPoolsInstance) {
  auto world = test::makeWorld();
  auto& gunner = world->createObject("ObjectPool3").addComponent<ObjectPool3>();
  auto& assassin = world->createObject("ObjectPoolAssassinFx").addComponent<ObjectPoolAssassinFx>();
  EXPECT_EQ(ObjectPool3::instanceIn(*world), &gunner);
  EXPECT_EQ(ObjectPoolAssassinFx::instanceIn(*world), &assassin);
}

}  // namespace
}  // namespace bf
