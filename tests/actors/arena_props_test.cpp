// Breakable and explosive props and coins, hit by real colliders on the real level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/coin.h"
#include "actors/destroyable_object_script.h"
#include "actors/explosive.h"
#include "flow/game_manager.h"
#include "platform/physics.h"
#include "rival_fixture.h"

namespace bf {
namespace {

// Shared by the props, the hit boxes and the coin, so that things placed here overlap.
constexpr Vec3 kPropAt{10, 0, 10};

struct PropFixture : test::RivalFixture {
  // The rival stands about 22 units from kPropAt, out of the way of the props. One frame runs
  // before a test adds its own objects.
  PropFixture() : RivalFixture({test::rivalAt({0, 0, 30})}) { world->runFrames(1); }

  // A trigger box at kPropAt with an intact child and hidden coins; its
  // component is added by the test.
  GameObject& prop(const std::string& name) {
    GameObject& g = world->createObject(name);
    g.transform().setPosition(kPropAt);
    g.addComponent<BoxCollider>(Vec3{2, 2, 2}).setTrigger(true);
    // Each call overwrites intact and coins, so they describe the latest prop; the tests make one
    // prop per fixture.
    intact = &world->createObject("Intact", &g);
    coins = &world->createObject("Coins", &g);
    coins->setActive(false);
    return g;
  }
  // A hit box with this tag appearing over the prop in the coming step.
  GameObject& hitBox(const std::string& tag) {
    GameObject& box = world->createObject("HitBox" + tag);
    box.setTag(tag);
    box.transform().setPosition(kPropAt);
    // A 1-unit box centred in the prop's 2-unit box, so the two overlap fully.
    box.addComponent<BoxCollider>(Vec3{1, 1, 1}).setTrigger(true);
    return box;
  }
  // Counts the entries in takes that name this pool, so a test can tell one take from several.
  int takesOf(const std::string& pool) const {
    int n = 0;
    for (const std::string& t : takes) n += t == pool ? 1 : 0;
    return n;
  }

  GameObject* intact = nullptr;
  GameObject* coins = nullptr;
};

// The effects are counted, not just detected: with two weapon boxes over the crate, one sound and
// one pool take show that the second hit was ignored.
TEST(BreakableProp, BreaksOnceForEveryPlayerWeaponAndTheMonsterBite) {
  for (const char* tag : {"PlayerHitBoxSword", "PlayerHitBoxAssasin", "PlayerHitBoxHunter", "PlayerHitBoxCaptain",
                          "PlayerHitBoxGun", "PlayerHitBoxTrapper", "MonsterSlimPlayer"}) {
    // A fresh world for each tag, since a broken crate stays broken and the counts must start from
    // nothing.
    PropFixture f;
    auto& d = f.prop("Crate").addComponent<DestroyableObjectScript>();
    d.part = ObjectRef(f.intact);
    d.CoinShow = ObjectRef(f.coins);
    f.hitBox(tag);
    f.hitBox("PlayerHitBoxGun");  // a second box in the same step
    f.world->runFrames(2);
    EXPECT_TRUE(d.temp) << tag;
    EXPECT_FALSE(f.intact->activeSelf()) << tag;
    EXPECT_TRUE(f.coins->activeSelf()) << tag;
    EXPECT_EQ(f.plays("BreakThings"), 1) << tag;
    EXPECT_EQ(f.takesOf("ObjectPoolExplose"), 1) << tag;
    // An ASSERT because the next lines index copies[0], which must exist.
    ASSERT_EQ(f.copies.size(), 1u);
    EXPECT_TRUE(f.copies[0]->activeSelf());
    EXPECT_NEAR(f.copies[0]->transform().position().x, kPropAt.x, 1e-4f);
  }
}

// Several tags are near misses: "EnemyHitBoxSword" ends like an accepted tag, while "Player" and
// "Monster" are the beginnings of accepted ones. A match on part of the tag would fail here.
TEST(BreakableProp, OtherTagsLeaveItWhole) {
  for (const char* tag : {"Enemy", "Player", "EnemyHitBoxSword", "Monster", ""}) {
    PropFixture f;
    auto& d = f.prop("Crate").addComponent<DestroyableObjectScript>();
    d.part = ObjectRef(f.intact);
    d.CoinShow = ObjectRef(f.coins);
    f.hitBox(tag);
    f.world->runFrames(2);
    EXPECT_FALSE(d.temp) << tag;
    EXPECT_TRUE(f.intact->activeSelf()) << tag;
    EXPECT_FALSE(f.coins->activeSelf()) << tag;
    EXPECT_EQ(f.plays("BreakThings"), 0) << tag;
  }
}

// The explosive's pieces: two loose bodies at its sides, children of the prop.
struct Blast {
  // Plain pointers that own nothing. The prop can be destroyed during a test, so a test that sets
  // it off takes ObjectRefs first.
  GameObject* prop;
  Explosive* explosive;
  std::vector<GameObject*> pieces;
};
Blast explosive(PropFixture& f) {
  Blast b;
  b.prop = &f.prop("Barrel");
  b.explosive = &b.prop->addComponent<Explosive>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& piece = f.world->createObject("Piece", b.prop);
    // Local to the prop at x = 10, so the pieces stand at x = 9 and x = 11, one on each side of
    // its centre.
    piece.transform().setLocalPosition({side, 0.5f, 0});
    piece.addComponent<BoxCollider>(Vec3{0.3f, 0.3f, 0.3f});
    // Without gravity, a piece's vertical speed comes from the blast and not from falling.
    piece.addComponent<RigidBody>().setUseGravity(false);
    b.explosive->part.emplace_back(piece);
    b.pieces.push_back(&piece);
  }
  b.explosive->CoinShow = ObjectRef(f.coins);
  return b;
}

TEST(ExplosiveProp, APlayerWeaponScattersThePiecesRevealsTheCoinsAndRemovesOnlyTheProp) {
  PropFixture f;
  Blast b = explosive(f);
  // Handles are taken while the objects still exist; afterwards they can be tested for
  // destruction, which the raw pointers in Blast cannot.
  ObjectRef prop(b.prop);
  std::vector<ObjectRef> pieces(b.pieces.begin(), b.pieces.end());
  ObjectRef coins(f.coins);
  f.world->runFrames(1);
  f.hitBox("PlayerHitBoxHunter");
  f.hitBox("PlayerHitBoxSword");
  f.world->runFrames(3);
  EXPECT_FALSE(prop);
  // The coins and pieces were created as children of the prop, so these checks show that they
  // outlive it and are still active.
  ASSERT_TRUE(coins);
  EXPECT_TRUE(coins->activeInHierarchy());
  for (const ObjectRef& p : pieces) {
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->activeInHierarchy());
    // Thrown away from the prop's centre, and upwards.
    const Vec3 v = p->getComponent<RigidBody>()->velocity();
    const float side = p->transform().position().x - kPropAt.x;
    // Velocity and offset must have the same sign: the piece at x = 9 has a negative offset and
    // must move towards negative x, which makes the product positive, as it is for the piece at x
    // = 11.
    EXPECT_GT(v.x * side, 0.0f);
    EXPECT_GT(v.y, 0.0f);
  }
}

// "MonsterSlimPlayer" is the telling case: it breaks a crate in the test above but must leave the
// explosive alone.
TEST(ExplosiveProp, TheMonsterBiteAndOtherTagsDoNotSetItOff) {
  for (const char* tag : {"MonsterSlimPlayer", "Enemy", "Player", "EnemyHitBoxGun"}) {
    PropFixture f;
    Blast b = explosive(f);
    ObjectRef prop(b.prop);
    f.hitBox(tag);
    f.world->runFrames(3);
    EXPECT_TRUE(prop) << tag;
    EXPECT_FALSE(f.coins->activeSelf()) << tag;
    // Checks that the pieces were not pushed either, which a surviving prop alone would not show.
    for (GameObject* p : b.pieces) EXPECT_NEAR(p->getComponent<RigidBody>()->velocity().x, 0.0f, 1e-6f) << tag;
  }
}

TEST(CoinPickup, ThePlayerTakesItOnceForTenWithItsSoundAndBurst) {
  PropFixture f;
  GameObject& coin = f.world->createObject("Coin");
  coin.transform().setPosition(kPropAt);
  coin.addComponent<SphereCollider>(0.5f).setTrigger(true);
  coin.addComponent<Coin>();
  const int before = f.gm().coinCount;
  // Finds bursts by name among the children of the game manager's object, so the count covers that
  // parent alone.
  auto bursts = [&f] {
    int n = 0;
    for (GameObject* c : f.gm().gameObject().children()) n += c->name() == "cointEffectPrefab" ? 1 : 0;
    return n;
  };
  f.hitBox("Enemy");  // a rival walking over it takes nothing
  f.world->runFrames(2);
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_EQ(f.gm().coinCount, before);

  // Moves the real player onto the coin in place of a tagged box, so the pickup goes through the
  // player's own collider.
  f.player().transform().setPosition(kPropAt);
  f.world->runFrames(2);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(f.gm().coinCount, before + 10);
  EXPECT_EQ(f.plays("CoinPlus"), 1);
  EXPECT_EQ(bursts(), 1);
  // Stepping away and back gives the coin a second chance to be taken; the total must stay at
  // before + 10, not before + 20.
  f.player().transform().setPosition({0, 0, 0});
  f.world->runFrames(2);
  f.player().transform().setPosition(kPropAt);
  f.world->runFrames(2);
  EXPECT_EQ(f.gm().coinCount, before + 10);
}

}  // namespace
}  // namespace bf
