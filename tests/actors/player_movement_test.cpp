/*
 * Drives the real player character in a started level and checks walking, attacking, dying,
 * revival and the special forms. Input goes through the stick and is acted on when frames run,
 * while attack effects and most deaths are triggered by calling the handlers directly. The
 * fixture's recorder replaces the effect pools, so a test can see which pool was asked and what
 * copy it handed out. Movement speed, attack speed and kill count live in data shared through the
 * world, not in the component, so tests read and set them there.
 */
#include "actors/player_movement.h"

#include <gtest/gtest.h>

#include "actors/enemy_movement.h"
#include "base/tags.h"
#include "platform/particle_system.h"
#include "platform/renderer.h"
#include "player_fixture.h"

namespace bf {
namespace {

using test::PlayerFixture;

// An empty reference counts as inactive, so the death models and traps can be tested without a
// null check.
bool active(const ObjectRef& o) { return o.get() && o->activeSelf(); }

// ---- movement ----

struct StickCase {
  const char* name;
  float x, y;
  bool moves;
  // A negative value stands for the shared moveSpeed, which is known only once the level is up.
  float speedF;  // the animator's "Speed_f" while held
};

class StickMovement : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickMovement, MovesAtFullSpeedForAnyDeflectionPastTheThreshold) {
  const StickCase& c = GetParam();
  PlayerFixture f;
  const Vec3 from = f.player().transform().position();
  f.input().holdStick(c.x, c.y);
  f.world->runFrames(30);  // the hold applies in each frame's input step, before the update
  const Vec3 moved = f.player().transform().position() - from;
  // Read from the shared data, so the test follows whatever speed the level start has set.
  const float speed = f.world->shared<PlayerMovement>().moveSpeed;
  EXPECT_FLOAT_EQ(f.anim().getFloat("Speed_f"), c.speedF < 0 ? speed : c.speedF);
  EXPECT_EQ(moved.y, 0);
  // Leaves before the direction check below, because a zero move has no direction to normalize.
  if (!c.moves) {
    EXPECT_EQ(math::magnitude(moved), 0) << "moved " << moved.x << "," << moved.z;
    return;
  }
  // 30 frames at 60 a second are half a second, hence half the speed as distance. The stick's own
  // length must not scale it: a deflection of 0.0001 covers as much ground as a full one.
  EXPECT_NEAR(math::magnitude(moved), speed * 0.5f, 0.01f);
  // The stick's y becomes world z, and the y axis stays at 0.
  const Vec3 dir = math::normalize(Vec3{c.x, 0, c.y});
  EXPECT_NEAR(glm::dot(math::normalize(moved), dir), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StickMovement,
                         ::testing::Values(StickCase{"AtRest", 0, 0, false, 0},
                                           StickCase{"Full", 0.6f, -0.8f, true, -1},
                                           StickCase{"TinyPastThreshold", 0.0001f, 0, true, -1},
                                           // Not at rest, yet no direction: the walk cycle
                                           // plays on the spot.
                                           StickCase{"BelowThreshold", 0.000004f, 0, false, -1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PlayerMovementTest, TurnsTowardTheStickAt400DegreesASecond) {
  PlayerFixture f;
  // A known starting rotation, because the angles below are measured from it.
  f.player().transform().setRotation(Quat(1, 0, 0, 0));
  f.input().holdStick(1, 0);  // a quarter turn to the right
  // Six frames are 0.1 second, and 0.1 x 400 = 40 degrees.
  f.world->runFrames(6);
  EXPECT_NEAR(math::angle(f.player().transform().rotation(), Quat(1, 0, 0, 0)), 40.0f, 0.5f);
  // Thirty more frames would allow another 200 degrees, so the turn must stop at 90 and not run
  // past it.
  f.world->runFrames(30);
  EXPECT_NEAR(math::angle(f.player().transform().rotation(), math::euler(0, 90, 0)), 0.0f, 0.5f);
}

TEST(PlayerMovementTest, StandsStillWhileTheGameIsPaused) {
  PlayerFixture f;
  f.gm().isGamePause = true;
  const Vec3 from = f.player().transform().position();
  f.input().holdStick(0, 1);
  f.world->runFrames(20);
  EXPECT_EQ(f.player().transform().position(), from);
  // Lifting the finger is what starts an attack in play, so the pause has to swallow this as well
  // as the walking.
  f.input().releaseStick();
  f.world->runFrames(2);
  EXPECT_FALSE(f.pm().lockedmove);  // no attack either
}

// ---- attack ----

class AttackLock : public ::testing::TestWithParam<float> {};

// The lock lasts 1 / atkSpeed seconds: 0.8 at 1.25 and 0.5 at 2. A second release halfway through
// must neither restart nor extend it.
TEST_P(AttackLock, HoldsThePlayerForOneOverAtkSpeedAndIgnoresASecondRelease) {
  const float atk = GetParam();
  PlayerFixture f;
  f.world->shared<PlayerMovement>().atkSpeed = atk;
  f.input().holdStick(0, 1);
  f.world->runFrames(5);
  f.input().releaseStick();
  f.world->runFrames(1);
  ASSERT_TRUE(f.pm().lockedmove);
  const double began = f.now();
  EXPECT_FLOAT_EQ(f.anim().getFloat("AtkSpeed"), atk);
  const Vec3 at = f.player().transform().position();

  bool hitBoxOn = false, weaponOn = false, secondSent = false;
  // The limit of 2 seconds ends the loop if the lock is never lifted. The longest lock among the
  // cases is 0.8.
  while (f.pm().lockedmove && f.now() - began < 2) {
    if (!secondSent && f.now() - began > 0.5 / static_cast<double>(atk)) {
      // A second lift of the finger during the lock.
      f.input().holdStick(1, 0);
      f.input().releaseStick();
      secondSent = true;
    }
    f.world->runFrames(1);
    hitBoxOn = hitBoxOn || active(f.pm().HitBox);
    weaponOn = weaponOn || active(f.pm().Weapon);
  }
  const double held = f.now() - began;
  const double lock = 1.0 / static_cast<double>(atk);
  EXPECT_GE(held, lock - 1e-6);
  // One frame of slack, since the lock can only end on a frame. A lock restarted by the second
  // release would last about 1.5 / atkSpeed and fail here.
  EXPECT_LT(held, lock + 1.0 / 60 + 1e-6);
  EXPECT_EQ(f.player().transform().position(), at);
  // The clip's events swung the weapon and switched the hit box on, then off.
  EXPECT_TRUE(hitBoxOn);
  EXPECT_TRUE(weaponOn);
  EXPECT_FALSE(active(f.pm().HitBox));
  EXPECT_FALSE(f.pm().lockedmove);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AttackLock, ::testing::Values(2.0f, 2.4f, 1.25f, 3.0f));

struct PooledCase {
  int type;
  const char* pool;  // nullptr: none
  bool shakes;
};

class AttackEffects : public ::testing::TestWithParam<PooledCase> {};

TEST_P(AttackEffects, TakeTheRolesEffectAndShakeAsTheTypeSays) {
  const PooledCase& c = GetParam();
  PlayerFixture f;
  f.pm().TypeofthisPlayer = c.type;
  f.gm().shakeTimer = 0;
  // The player is enlarged so that an effect taking over its scale would show: the copy must stay
  // at 1.
  f.player().transform().setLocalScale({4, 4, 4});
  // Called directly instead of through the clip's event, so no frame runs before the shake timer
  // is read.
  f.pm().ActiveHitBoxAttack();
  EXPECT_TRUE(active(f.pm().HitBox));
  EXPECT_EQ(f.gm().shakeTimer > 0, c.shakes);
  if (!c.pool) {
    EXPECT_TRUE(f.takes.empty());
    return;
  }
  // Comparing the whole list also rules out a second take.
  ASSERT_EQ(f.takes, std::vector<std::string>{c.pool});
  GameObject& fx = *f.copies.back();
  EXPECT_TRUE(fx.activeSelf());
  EXPECT_EQ(fx.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(fx.transform().position(), f.pm().HitFx->transform().position());
}

// Effect and shake are independent: type 3 has both, type 2 neither, type 4 only an effect and
// type 5 only a shake.
INSTANTIATE_TEST_SUITE_P(Types, AttackEffects,
                         ::testing::Values(PooledCase{1, "ObjectPoolSwordFx", false},
                                           PooledCase{2, nullptr, false},
                                           PooledCase{3, "ObjectPoolBazzokaFX", true},
                                           PooledCase{4, "ObjectPool3", false},
                                           PooledCase{5, nullptr, true}));

TEST(PlayerMovementTest, AnExhaustedPoolSkipsOnlyTheEffect) {
  PlayerFixture f;
  f.poolEmpty = true;
  f.pm().TypeofthisPlayer = 3;
  f.pm().ActiveHitBoxAttack();
  EXPECT_TRUE(active(f.pm().HitBox));
  EXPECT_GT(f.gm().shakeTimer, 0);
  // And a death without a free blood burst is a death all the same.
  auto k = f.killer(std::string(tags::enemyHitBoxGun));
  f.pm().onTriggerEnter(*k.hitBox);
  EXPECT_TRUE(f.pm().isThisObjectDie);
  // The pool of blood is a child of the player and does not come from the recorder, so it appears
  // even when the pools are empty.
  EXPECT_EQ(f.bloodPools(), 1);
}

// ---- contacts and deaths ----

struct DeathCase {
  const char* tag;
  const char* model;  // the death model shown; nullptr: the body stays, dieSlim plays
};

class Deaths : public ::testing::TestWithParam<DeathCase> {};

TEST_P(Deaths, EachEnemyWeaponShowsItsDeathAndGrowsTheKiller) {
  const DeathCase& c = GetParam();
  PlayerFixture f;
  f.world->shared<PlayerMovement>().numberKill = 3;
  auto k = f.killer(c.tag);
  f.pm().onTriggerEnter(*k.hitBox);

  PlayerMovement& pm = f.pm();
  EXPECT_TRUE(pm.isThisObjectDie);
  EXPECT_FALSE(pm.alive);
  EXPECT_TRUE(pm.lockedmove);
  EXPECT_FALSE(active(pm.HitBox));
  EXPECT_FALSE(active(pm.Sight));
  EXPECT_EQ(k.body->transform().localScale(), Vec3(7, 7, 7));  // 1 + 2 x 3 per axis
  EXPECT_EQ(f.bloodPools(), 1);
  EXPECT_EQ(f.takes, std::vector<std::string>{"ObjectPool"});
  // All five models are checked, so a second one shown beside the right one fails too.
  const ObjectRef* models[] = {&pm.VerDie, &pm.HorDie, &pm.GunDie, &pm.FlatDie, &pm.ExploseDie};
  for (const ObjectRef* m : models)
    EXPECT_EQ(active(*m), c.model && (*m)->name() == c.model) << (*m)->name();
  // The living body is hidden exactly when a death model takes its place. With no model it must
  // stay visible to play the clip.
  EXPECT_EQ(active(pm.MainChar), c.model == nullptr);
  f.world->runFrames(1);
  if (!c.model) {
    EXPECT_EQ(f.anim().currentState(), "dieSlim");
  }
  // Dead: the body's own collider is off and the stick moves nothing.
  EXPECT_FALSE(test::componentOf<CapsuleCollider>(f.player()).enabled());
  const Vec3 at = f.player().transform().position();
  f.input().holdStick(0, 1);
  f.world->runFrames(10);
  EXPECT_EQ(f.player().transform().position(), at);
}

INSTANTIATE_TEST_SUITE_P(Tags, Deaths,
                         ::testing::Values(DeathCase{"EnemyHitBoxSword", "VerDie"},
                                           DeathCase{"EnemyHitBoxAssasin", "HorDie"},
                                           DeathCase{"EnemyHitBoxGun", "GunDie"},
                                           DeathCase{"EnemyHitBoxCaptain", "FlatDie"},
                                           DeathCase{"EnemyHitBoxHunter", "ExploseDie"},
                                           DeathCase{"MonsterSlim", nullptr}),
                         [](const auto& i) { return std::string(i.param.tag); });

TEST(PlayerMovementTest, ASwordKillerAmongOthersDoesNotGrowButOtherKillersAlways) {
  for (const char* tag : {"EnemyHitBoxSword", "EnemyHitBoxGun"}) {
    PlayerFixture f;
    auto k = f.killer(tag);
    auto& rival = k.body->addComponent<EnemyMovement>();
    rival.isAmong = true;
    f.pm().onTriggerEnter(*k.hitBox);
    EXPECT_TRUE(f.pm().isThisObjectDie) << tag;
    // With the kill count left as the level set it, growth adds 2 per axis, giving 3. The sword
    // killer that is among stays at 1, though the player dies either way.
    const float grown = std::string(tag) == "EnemyHitBoxSword" ? 1 : 3;
    EXPECT_EQ(k.body->transform().localScale(), Vec3(grown)) << tag;
    EXPECT_EQ(rival.numberOfKill, 1) << tag << ": the player's killer takes no weight";
  }
}

TEST(PlayerMovementTest, OtherTagsAndGhostTimeLeaveThePlayerUntouched) {
  PlayerFixture f;
  // Two of these tags differ from deadly ones only by a missing or changed part, so the tag has to
  // match in full.
  for (const char* tag : {"PlayerHitBoxSword", "Turn180", "EnemyHitBox", "Enemy"}) {
    auto k = f.killer(tag);
    f.pm().onTriggerEnter(*k.hitBox);
  }
  EXPECT_FALSE(f.pm().isThisObjectDie);
  f.pm().EnableGh();
  auto k = f.killer("EnemyHitBoxSword");
  f.pm().onTriggerEnter(*k.hitBox);
  EXPECT_FALSE(f.pm().isThisObjectDie);
  EXPECT_EQ(k.body->transform().localScale(), Vec3(1));
  EXPECT_TRUE(f.takes.empty());
  EXPECT_EQ(f.bloodPools(), 0);
  f.pm().DisableGh();
  // The same hit box that was ignored a moment ago now kills, so ghost time alone made the
  // difference.
  f.pm().onTriggerEnter(*k.hitBox);
  EXPECT_TRUE(f.pm().isThisObjectDie);
}

TEST(PlayerMovementTest, AMonsterPlaysItsOwnDeathAndShowsNoModel) {
  PlayerFixture f;
  f.gm().isPlayerMonster = true;
  f.pm().DieAnimString = "dieSlim";  // a state the fighter's controller has
  // For a fighter this tag would show ExploseDie. The monster flag overrides that choice, but the
  // killer still grows.
  auto k = f.killer("EnemyHitBoxHunter");
  f.pm().onTriggerEnter(*k.hitBox);
  f.world->runFrames(1);
  EXPECT_TRUE(f.pm().isThisObjectDie);
  EXPECT_EQ(f.anim().currentState(), "dieSlim");
  EXPECT_FALSE(active(f.pm().ExploseDie));
  EXPECT_TRUE(active(f.pm().MainChar));
  EXPECT_EQ(k.body->transform().localScale(), Vec3(3));
}

// Two blades land in the same physics step: one death, one killer.
TEST(PlayerMovementTest, TwoHitsInOneStepKillOnce) {
  PlayerFixture f;
  const Vec3 at = f.player().transform().position() + Vec3{0, 1, 0};
  auto first = f.killer("EnemyHitBoxSword", at);
  auto second = f.killer("EnemyHitBoxGun", at);
  for (auto* c : {first.hitBox, second.hitBox}) c->setLayer(11);
  // Here the contacts come from the physics step and not from a direct call, so both can arrive
  // before any later frame.
  f.world->runFrames(2);
  EXPECT_TRUE(f.pm().isThisObjectDie);
  EXPECT_EQ(f.bloodPools(), 1);
  EXPECT_EQ(f.takes.size(), 1u);
  // Either blade may be handled first, so the test adds up the outcomes and asks for one without
  // naming the winner.
  const int grown = (first.body->transform().localScale().x > 1) + (second.body->transform().localScale().x > 1);
  EXPECT_EQ(grown, 1);
  EXPECT_EQ(active(f.pm().VerDie) + active(f.pm().GunDie), 1);
}

TEST(PlayerMovementTest, RevivalRestoresTheBodyAndGivesGhostTime) {
  PlayerFixture f;
  auto k = f.killer("EnemyHitBoxCaptain");
  f.pm().onTriggerEnter(*k.hitBox);
  f.world->runFrames(2);
  // This call is the revival itself: it hides the death model and brings back body, sight,
  // collider and movement.
  f.pm().setActiveFailForAllDie();
  f.world->runFrames(1);
  PlayerMovement& pm = f.pm();
  EXPECT_TRUE(pm.alive);
  EXPECT_FALSE(pm.lockedmove);
  EXPECT_FALSE(active(pm.FlatDie));
  EXPECT_TRUE(active(pm.MainChar));
  EXPECT_TRUE(active(pm.Sight));
  EXPECT_FALSE(active(pm.bl));
  EXPECT_EQ(f.anim().currentState(), "Idle");
  EXPECT_TRUE(test::componentOf<CapsuleCollider>(f.player()).enabled());
  EXPECT_TRUE(pm.GhostIn);
  // Ghost time is on right after the revival and must have run out by now.
  f.world->runFor(4.1);
  EXPECT_FALSE(pm.GhostIn);
  // Alive again, the next blade kills again.
  auto again = f.killer("EnemyHitBoxSword");
  pm.onTriggerEnter(*again.hitBox);
  EXPECT_TRUE(pm.isThisObjectDie);
}

TEST(PlayerMovementTest, AWinHoldsTheVictoryPoseEvenMidAttack) {
  PlayerFixture f;
  // A release starts an attack even with no hold before it, which puts the player mid-attack when
  // the win arrives.
  f.input().releaseStick();
  f.world->runFrames(2);
  ASSERT_TRUE(f.pm().lockedmove);
  f.gm().isGameWin = true;
  // One second of frames, enough to show that the win keeps the lock and the pose and does not
  // just start them.
  f.world->runFrames(60);
  EXPECT_TRUE(f.pm().lockedmove);
  EXPECT_EQ(f.anim().currentState(), "victory_2");
  EXPECT_TRUE(active(f.pm().Weapon));
  EXPECT_FALSE(active(f.pm().Sight));
  EXPECT_NEAR(math::angle(f.player().transform().rotation(), math::euler(0, -180, 0)), 0, 0.01f);
}

TEST(PlayerMovementTest, BlurTintsTheBodyAndNotBlurRestoresIt) {
  PlayerFixture f;
  auto* body = f.pm().MainChar->getComponent<MeshRenderer>();
  // A copy taken before Blur replaces the material, to compare with what Blur saves and NotBlur
  // puts back.
  const Material own = body->material();
  f.pm().Blur();
  EXPECT_EQ(body->material(), f.gm().tranMat);
  // Blur parks the body's own material in the game manager, and NotBlur depends on it being there.
  EXPECT_EQ(f.gm().playerMat, own);
  f.pm().NotBlur();
  EXPECT_EQ(body->material(), own);
}

TEST(PlayerMovementTest, TheTrapperAlternatesItsTwoTraps) {
  PlayerFixture f;
  GameObject& trapper = *f.world->instantiate("TrapperCharacter0", f.gm().PlayerInitiate.get());
  // The calls go to the trapper's own component, not through f.pm().
  auto& pm = *trapper.getComponent<PlayerMovement>();
  // The first call shows Trap2 and the next Trap1, each hiding the other, so one trap shows at a
  // time.
  pm.ActiveTrapper();
  EXPECT_TRUE(active(pm.Trap2));
  EXPECT_FALSE(active(pm.Trap1));
  pm.ActiveTrapper();
  EXPECT_TRUE(active(pm.Trap1));
  EXPECT_FALSE(active(pm.Trap2));
  pm.TrapOut();
  // Only TrapOut takes from a pool: the two switches before it left the record empty.
  EXPECT_EQ(f.takes, std::vector<std::string>{"TrapperPool"});
  EXPECT_TRUE(f.copies.back()->activeSelf());
}

}  // namespace
}  // namespace bf
