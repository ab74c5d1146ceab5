// The effect pools and sound sources of the real level scene.
#include <gtest/gtest.h>

#include "actors/auto_disable_particle.h"
#include "actors/bg_script.h"
#include "actors/effect_pools.h"
#include "actors/player_movement.h"
#include "actors/sfx_script.h"
#include "actors/trap_collider.h"
#include "actors/trap_control.h"
#include "actors/trapper_pool.h"
#include "content/trap_templates.h"
#include "platform/physics.h"
#include "platform/particle_system.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// A common view of pools that have different classes and different names for their lists. `list`
// points into the live pool and owns nothing, so a view must not be used after the level is
// reloaded or the fixture is gone.
struct PoolView {
  const char* className;
  const std::vector<ObjectRef>* list;
  int amount;
};

// Call this only once a level has started, since the shared instances come from its scene. The
// order of the calls is the order of the result, and the test below compares the first two
// entries.
std::vector<PoolView> pools(World& w) {
  std::vector<PoolView> out;
  // Generic because the pool types differ. The list has to come in by reference: its address is
  // kept, and a by-value parameter would be gone when the call returns.
  auto add = [&](auto* pool, const auto& list) {
    if (!pool) throw std::runtime_error("a pool has no shared instance");
    out.push_back({pool->classInfo().name.c_str(), &list, pool->amountToPool});
  };
  add(ObjectPool::instanceIn(w), ObjectPool::instanceIn(w)->pooledObjects);
  add(ObjectPool2::instanceIn(w), ObjectPool2::instanceIn(w)->pooledObjects2);
  add(ObjectPool3::instanceIn(w), ObjectPool3::instanceIn(w)->pooledObjects3);
  add(ObjectPoolSwordFx::instanceIn(w), ObjectPoolSwordFx::instanceIn(w)->pooledObjectsSwordFx);
  add(ObjectPoolBazzokaFX::instanceIn(w), ObjectPoolBazzokaFX::instanceIn(w)->pooledObjects4);
  add(ObjectPoolAssassinFx::instanceIn(w), ObjectPoolAssassinFx::instanceIn(w)->pooledObjects3);
  add(ObjectPoolExplose::instanceIn(w), ObjectPoolExplose::instanceIn(w)->pooledObjectsExplose);
  add(ObjectPoolIcePrison::instanceIn(w), ObjectPoolIcePrison::instanceIn(w)->pooledObjects);
  add(ObjecPoolLightning::instanceIn(w), ObjecPoolLightning::instanceIn(w)->pooledObjects);
  return out;
}

TEST(GameSceneEffects, EveryPoolIsFilledWithSelfHidingEffects) {
  GameFixture f;
  f.startLevel();
  const auto all = pools(*f.world);
  // One for each add call in pools(), so a pool added there changes this number too.
  ASSERT_EQ(all.size(), 9u);
  for (const PoolView& p : all) {
    EXPECT_GT(p.amount, 0) << p.className;
    // An ASSERT, so that a pool of the wrong size stops the test before the first copy of an empty
    // list is read at the end.
    ASSERT_EQ(p.list->size(), static_cast<std::size_t>(p.amount)) << p.className;
    for (const ObjectRef& copy : *p.list) {
      ASSERT_TRUE(copy) << p.className;
      EXPECT_FALSE(copy->activeInHierarchy()) << p.className;
      auto* hide = copy->getComponent<AutoDisableParticle>();
      ASSERT_NE(hide, nullptr) << p.className;
      EXPECT_GT(hide->t, 0) << p.className;
      EXPECT_NE(copy->getComponent<ParticleSystem>(), nullptr) << p.className;
    }
  }
  // Pools of different kinds hold different effects.
  EXPECT_NE((*all[0].list)[0]->name(), (*all[1].list)[0]->name());
}

TEST(GameSceneEffects, AReloadRefillsThePoolsWithoutKeepingTheOldCopies) {
  GameFixture f;
  f.startLevel();
  // Copied into a string, not kept as a reference, because the object it is read from belongs to
  // the level that the second startLevel replaces.
  const std::string blood = test::found(ObjectPool::instanceIn(*f.world), "ObjectPool").pooledObjects[0]->name();
  const int amount = ObjectPool::instanceIn(*f.world)->amountToPool;
  f.startLevel();
  int copies = 0;
  // Counts over the whole world instead of the new pool's list, since copies left over from the
  // first level would not be in that list.
  for (GameObject* g : f.world->objects())
    if (g->name() == blood) ++copies;
  // For a pool of 10, leftovers from the first level would make this 20.
  EXPECT_EQ(copies, amount);
}

TEST(GameSceneEffects, EveryClipTheSoundSourcesNameIsRegistered) {
  GameFixture f;
  f.startLevel();
  SfxScript* sfx = SfxScript::instanceIn(*f.world);
  ASSERT_NE(sfx, nullptr);
  ASSERT_NE(BgScript::instanceIn(*f.world), nullptr);
  Audio& audio = Audio::of(*f.world);
  // The fields come from the class info, so a sound added to the class is checked with no change
  // here. It also means that a string field which isn't a clip name fails this test.
  for (const FieldInfo& field : sfx->classInfo().fields) {
    // Needed before std::get below, which throws if the value holds another type.
    if (field.kind != FieldKind::String) continue;
    const std::string clip = std::get<std::string>(field.get(*sfx));
    EXPECT_FALSE(clip.empty()) << field.name;
    EXPECT_TRUE(audio.hasClip(clip)) << field.name << " = " << clip;
  }
  GameManager& gm = f.gm();
  for (const std::string& track : {gm.somemp1, gm.somemp2, gm.somemp3}) {
    // An ASSERT, because the next line dereferences the clip, which has to exist by then.
    ASSERT_TRUE(audio.hasClip(track)) << track;
    EXPECT_GT(audio.clip(track)->length, 30) << track;
  }
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// The trapper's one trap of the level: a template for every weapon skin, the
// copy of the player's, hidden until the player's attack throws it, its jaws
// the trapper's hit boxes that rivals bleed on.
TEST(GameSceneEffects, TheTrapOfThePlayersWeaponSkinWaitsHiddenAndFliesOutWhenThrown) {
  test::GameFixture f;
  f.startLevel();
  TrapperPool* pool = TrapperPool::instanceIn(*f.world);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->ListTrapPool.size(), static_cast<std::size_t>(kTrapSkins));
  for (const Template* t : pool->ListTrapPool) EXPECT_NE(t, nullptr);
  GameObject* trap = pool->GetPooledObject();
  ASSERT_NE(trap, nullptr);
  // The expected name is worked out from the game manager's weapon index, so a pool that handed
  // out another skin's trap, such as the first in its list, fails whenever the two differ.
  EXPECT_EQ(trap->name(), trapTemplateName(f.gm().weaponIndex));
  EXPECT_FALSE(trap->activeSelf());
  auto& control = test::componentOf<TrapControl>(*trap);
  // Loops over pointers to the three references, so that the control's own fields are examined and
  // not copies of them.
  for (const ObjectRef* jaw : {&control.Child1, &control.Child2, &control.Child3}) {
    ASSERT_TRUE(*jaw);
    EXPECT_EQ((*jaw)->tag(), "PlayerHitBoxTrapper");
    EXPECT_NE((*jaw)->getComponent<TrapCollider>(), nullptr);
    EXPECT_NE((*jaw)->getComponent<RigidBody>(), nullptr);
  }

  PlayerMovement& pm = test::found(f.gm().playerMovement(), "the player");
  // Called directly instead of through an attack, so that the throw doesn't depend on the timing
  // of a clip.
  pm.TrapOut();
  EXPECT_TRUE(trap->activeSelf());
  // The jaws travel over the frames after the throw, so their places are read only after twelve of
  // them.
  f.world->runFrames(12);
  // Along the player's facing, the middle jaw ahead; the side ones apart along the world's x.
  const Vec3 ahead = pm.transform().forward();
  // Offsets are taken from the trap, so the limits hold wherever the player stands. The dot
  // product with the unit forward vector keeps just the part along the facing: a jaw 0.5 ahead
  // gives 0.5, and one 0.5 straight to the side gives 0.
  const Vec3 from = trap->transform().position();
  const float middle = glm::dot(control.Child1->transform().position() - from, ahead);
  EXPECT_GT(middle, 0.3f);
  // With the trap at x 2, Child2 has to be below x 1.8 and Child3 above x 2.2, whichever way the
  // player faces.
  const float left = control.Child2->transform().position().x - from.x;
  const float right = control.Child3->transform().position().x - from.x;
  EXPECT_LT(left, -0.2f);
  EXPECT_GT(right, 0.2f);
}

}  // namespace
}  // namespace bf
