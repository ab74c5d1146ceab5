/*
 * Runs monsters in small game worlds to check what kills them, what passes through them, and how
 * they bite, see and roam. A blade's contact within one frame leads to the death, after which the
 * tests compare the killer's growth and weight, the player's stats, the opponent count and the
 * effects taken. As the game stands at first and ghost time starts with the first free frame, a
 * monster can be killed at once unless a test lets play begin. Cases that need a monster free to
 * act lift isGamePause for a frame, then wait out a pause that may have been drawn in it.
 */
#include "actors/monster_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/monster_sight.h"
#include "base/layers.h"
#include "base/tags.h"
#include "content/figure_parts.h"
#include "content/monster_template.h"
#include "platform/offscreen_indicator.h"
#include "armed_hit_box.h"
#include "rival_fixture.h"

namespace bf {
namespace {

using test::monsterAt;
using test::RivalFixture;
using test::rivalAt;
using figure::kUnit;

// Where a monster stands to be reached by the blade of a fighter at the origin
// of its row facing +z, its own body clear of the fighter's.
constexpr float kReach = 4.4f * kUnit;

using test::active;
using test::expectScale;

void expectCorpse(MonsterMovement& m, const std::string& what) { test::expectFighterCorpse(m, what); }

// A trigger box of the hit-box layer at `at`, under nobody (a thrown trap).
GameObject& looseHitBox(RivalFixture& f, std::string_view tag, Vec3 at) {
  GameObject& g = f.world->createObject("Loose");
  test::arm(g, tag);
  // Lifts the box from the ground, where a fighter's position lies, to the height of its body.
  g.transform().setPosition(at + Vec3{0, 3.6f * kUnit, 0});
  auto& box = g.addComponent<BoxCollider>(Vec3{2, 2, 2} * kUnit);
  box.setTrigger(true);
  box.setLayer(layers::hitBox);
  box.setDetectMask(layerBit(layers::fighterBody));
  // The box stays in the world until a caller destroys it, so a test that uses several must remove
  // each before adding the next.
  return g;
}

// One free frame starts the ghost time; the 4 s pass with the game standing again.
void freeAndOutgrowTheGhost(RivalFixture& f) {
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  f.gm().isGamePause = true;
  // The tenth of a second over the 4 s keeps the end of ghost time from depending on how the
  // frames fall.
  f.world->runFor(4.1);
}

// ---- kills by rivals ----

struct RivalKill {
  const char* tag;
  bool among;  // a sword rival that does not grow from rivals: monsters grow it all the same
};

class MonsterRivalKills : public ::testing::TestWithParam<RivalKill> {};

// A monster is worth 1.5 for each point of its weight, and the 1.7 of a rival killer applies on
// top. The victim keeps its own weight and scale: the kill changes the killer's side and the count
// of opponents.
TEST_P(MonsterRivalKills, TheRivalGrowsBy17TimesTheWeightTakesItAndOnlyTheCountFalls) {
  const RivalKill& c = GetParam();
  RivalFixture f({rivalAt({20, 0, 0}, 0, 1, c.among)}, 1, {monsterAt({20, 0, kReach}, 180)});
  EnemyMovement& killer = f.rival(0);
  MonsterMovement& victim = f.monster(0);
  killer.numberOfKill = 3;
  victim.numberOfKill = 2;
  const int enemiesBefore = f.gm().enemy;
  ASSERT_EQ(enemiesBefore, 2) << "the monster is one of the level's opponents";
  const float speedBefore = f.stats().moveSpeed;
  test::arm(*killer.HitboxDame, c.tag);
  killer.ActiveHitBoxAttack();
  f.world->runFrames(1);

  expectCorpse(victim, c.tag);
  // With a victim of weight 2 this is 4 + 1.5 x 2 x 1.7 = 9.1. The cases with among set expect the
  // same value, as the flag does not hold back growth from a monster.
  expectScale(killer.gameObject(), 4 + 1.5f * 2 * 1.7f, c.tag);
  EXPECT_EQ(killer.numberOfKill, 5) << c.tag;
  EXPECT_EQ(victim.numberOfKill, 2) << c.tag;
  expectScale(victim.gameObject(), kMonsterScale, std::string(c.tag) + ": the victim does not grow");
  EXPECT_EQ(f.gm().enemy, enemiesBefore - 1) << c.tag;
  EXPECT_EQ(f.gm().killAtATime, 0) << c.tag << ": no kill is the player's";
  EXPECT_EQ(f.stats().moveSpeed, speedBefore) << c.tag;
  EXPECT_EQ(f.stats().numberKill, 1) << c.tag;
  // One take, the blood's. The hunter's tag is among the cases, so a monster's death must not ask
  // for a blast either.
  ASSERT_EQ(f.takes, std::vector<std::string>{"ObjectPool"}) << c.tag;
  EXPECT_EQ(f.copies[0]->transform().position(), victim.transform().position());
  // The death and its effects are in place after one frame; the animator gets one more before its
  // state is read.
  f.world->runFrames(1);
  EXPECT_EQ(victim.anim->currentState(), kMonsterDieState) << c.tag;
}

// The sword comes twice, with and without among, so the suffix is needed to give the two cases
// different names.
INSTANTIATE_TEST_SUITE_P(Tags, MonsterRivalKills,
                         ::testing::Values(RivalKill{"EnemyHitBoxSword", false}, RivalKill{"EnemyHitBoxSword", true},
                                           RivalKill{"EnemyHitBoxAssasin", false},
                                           RivalKill{"EnemyHitBoxHunter", false},
                                           RivalKill{"EnemyHitBoxCaptain", false}, RivalKill{"EnemyHitBoxGun", false}),
                         [](const auto& i) { return std::string(i.param.tag) + (i.param.among ? "_Among" : ""); });

// The loose box has no parent at all, so there is no rival to take the weight and the scale, and
// the contact has to throw. No rival is placed in this world.
TEST(MonsterMovementTest, ABladeAwayFromARivalsRootIsAContentError) {
  RivalFixture f({}, 1, {monsterAt({20, 0, 0})});
  looseHitBox(f, tags::enemyHitBoxGun, f.monster(0).transform().position());
  EXPECT_THROW(f.world->runFrames(1), ContentError);
}

// ---- kills by the player ----

// The player's weapon kinds and the monster character's slime, by a fighter or
// a monster character: the same plain growth and a fifth of the speed.
class MonsterPlayerKills : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

// Neither the weapon kind nor the character played changes the result, so the expectations hold no
// factor from a table. The flag isPlayerMonster is set just to show that it makes no difference.
TEST_P(MonsterPlayerKills, TheKillCountsAFifthOfTheSpeedAndPlainGrowth) {
  const auto& [tag, monsterCharacter] = GetParam();
  const std::string what = std::string(tag) + (monsterCharacter ? " by a monster character" : "");
  RivalFixture f({}, 1, {monsterAt({0, 0, 4.5f * kUnit}, 180)});
  MonsterMovement& victim = f.monster(0);
  victim.numberOfKill = 3;
  f.gm().isPlayerMonster = monsterCharacter;
  const int enemiesBefore = f.gm().enemy;
  const float speedBefore = f.stats().moveSpeed;
  test::arm(*f.pm().HitBox, tag);
  f.pm().HitBox->setActive(true);
  f.world->runFrames(1);

  expectCorpse(victim, what);
  expectScale(f.player(), 4 + 1.5f * 3, what);
  EXPECT_NEAR(f.stats().moveSpeed, speedBefore + 0.2f * 3, 1e-5f) << what;
  EXPECT_EQ(f.stats().numberKill, 4) << what;
  EXPECT_EQ(f.gm().enemy, enemiesBefore - 1) << what;
  EXPECT_EQ(f.gm().killAtATime, 1) << what << ": the kill streak counts it";
  ASSERT_EQ(f.takes, std::vector<std::string>{"ObjectPool"}) << what;
  f.world->runFrames(1);
  EXPECT_EQ(victim.anim->currentState(), kMonsterDieState) << what;
}

// Six tags times two characters make twelve cases. The trapper's tag is not among them, because a
// trap does not kill a monster; it is tried with the harmless tags further down.
INSTANTIATE_TEST_SUITE_P(Tags, MonsterPlayerKills,
                         ::testing::Combine(::testing::Values("PlayerHitBoxSword", "PlayerHitBoxAssasin",
                                                              "PlayerHitBoxHunter", "PlayerHitBoxCaptain",
                                                              "PlayerHitBoxGun", "MonsterSlimPlayer"),
                                            ::testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param)) + (std::get<1>(i.param) ? "_Monster" : "");
                         });

// The same rules at weight 1, where the bare amounts can be read off: 0.2 speed, a count that goes
// from 1 to 2, and a scale of 5.5.
TEST(MonsterMovementTest, AWeightOneMonsterGivesThePlayerPoint2Speed1KillAnd15Growth) {
  RivalFixture f({}, 1, {monsterAt({0, 0, 4.5f * kUnit}, 180)});
  const float speedBefore = f.stats().moveSpeed;
  test::arm(*f.pm().HitBox, tags::playerHitBoxSword);
  f.pm().HitBox->setActive(true);
  f.world->runFrames(1);
  ASSERT_TRUE(f.monster(0).isThisObjectDie);
  EXPECT_NEAR(f.stats().moveSpeed, speedBefore + 0.2f, 1e-5f);
  EXPECT_EQ(f.stats().numberKill, 2);
  expectScale(f.player(), 4 + 1.5f, "player");
}

// The lightning booster's strike: the player's speed and kill, nobody grows.
TEST(MonsterMovementTest, DieByPlayerCalledByNameCreditsThePlayersStatsOnly) {
  // The two stand on opposite sides of the player, far out of reach of each other, so nothing but
  // the calls below can kill them.
  RivalFixture f({}, 1, {monsterAt({20, 0, 0}), monsterAt({-20, 0, 0})});
  MonsterMovement& m = f.monster(0);
  m.numberOfKill = 2;
  const float speedBefore = f.stats().moveSpeed;
  // Called by name there is no collider, and so no hit box that a killer could be read from. That
  // is why the stats change here while the player's scale stays at 4.
  ASSERT_TRUE(m.call("DieByPlayer"));
  expectCorpse(m, "DieByPlayer");
  // Weight 2 gives 0.2 x 2 = 0.4 speed, and the kill count goes from 1 to 3.
  EXPECT_NEAR(f.stats().moveSpeed, speedBefore + 0.4f, 1e-5f);
  EXPECT_EQ(f.stats().numberKill, 3);
  EXPECT_EQ(f.gm().enemy, 1);
  expectScale(f.player(), 4, "player");
  ASSERT_TRUE(f.monster(1).call("DieByEnemy"));
  expectCorpse(f.monster(1), "DieByEnemy");
  EXPECT_EQ(f.gm().enemy, 0);
  // The second death came through DieByEnemy: it lowers the number of opponents but leaves the
  // player's count at 3.
  EXPECT_EQ(f.stats().numberKill, 3);
}

// ---- what passes through a monster ----

// Another monster's slime, the player's trap, the turning bands and every tag
// that is not a blade: the monster lives on, and a band does not turn it.
TEST(MonsterMovementTest, SlimeTrapsBandsAndOtherTagsLeaveItAliveAndUnturned) {
  // A slime reaches a little further than a blade: the two bodies stay apart.
  RivalFixture f({}, 1, {monsterAt({20, 0, 0}, 0), monsterAt({20, 0, 5.4f * kUnit}, 180)});
  MonsterMovement& biter = f.monster(0);
  MonsterMovement& m = f.monster(1);
  // Without this the test could pass for the wrong reason, with ghost time and not the tag keeping
  // the monster alive.
  ASSERT_FALSE(m.GhostState);
  const Vec3 heading = m.movementDirection;
  // The game stands throughout, so the monster picks no heading by itself. A change of this time
  // would have to come from one of the contacts below.
  const float changed = m.latestDirectionChangeTime;

  biter.ActiveHitBoxAttack();
  f.world->runFrames(1);
  EXPECT_FALSE(m.isThisObjectDie) << "another monster's slime";
  // Switched off before the loop, so that a slime still in contact cannot be mistaken for an
  // effect of the boxes.
  biter.DisableHitBoxAttack();

  const Vec3 at = m.transform().position();
  for (const char* tag : {"PlayerHitBoxTrapper", "MonsterSlim", "Turn180", "Enemy", "Player", "Monster",
                          "EnemyHitBox", "PlayerHitBox", "x2"}) {
    GameObject& box = looseHitBox(f, tag, at);
    if (std::string(tag) == tags::turn180) {
      // A wall's band, as the level builder makes it.
      box.getComponent<BoxCollider>()->setLayer(layers::world);
      // Moves the band from the hit boxes' layer and mask to those of a real band, so that it is
      // the monster that ignores it and not a wrong set-up that hides it.
      box.getComponent<BoxCollider>()->setDetectMask(layers::turnBandMask);
    }
    f.world->runFrames(1);
    // Removing the box and running a frame clears the contact before the next tag is tried at the
    // same place.
    f.world->destroy(box);
    f.world->runFrames(1);
    EXPECT_FALSE(m.isThisObjectDie) << tag;
    EXPECT_EQ(m.movementDirection, heading) << tag << ": it does not turn";
    EXPECT_EQ(m.latestDirectionChangeTime, changed) << tag;
  }
  EXPECT_EQ(f.gm().enemy, 2);
  // No blood was asked for, which also rules out a death that the flags above would not show.
  EXPECT_TRUE(f.takes.empty());
}

TEST(MonsterMovementTest, ForItsFirstFourSecondsItCannotDieAndWearsItsRing) {
  // Facing away: its sight must not meet the player.
  RivalFixture f({}, 1, {monsterAt({0, 0, 4.5f * kUnit}, 0)});
  MonsterMovement& m = f.monster(0);
  EXPECT_FALSE(active(m.VongBaoVe)) << "hidden until play";
  ASSERT_EQ(m.VongBaoVe->parent(), &m.gameObject()) << "the ring is the monster's own child";
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  // Ghost time has begun in the one free frame. With the game standing again the monster stays
  // within reach of the blade for the whole test.
  f.gm().isGamePause = true;
  EXPECT_TRUE(m.GhostState);
  EXPECT_FALSE(m.FirstStart);
  EXPECT_TRUE(active(m.VongBaoVe));

  test::arm(*f.pm().HitBox, tags::playerHitBoxSword);
  f.pm().HitBox->setActive(true);
  f.world->runFrames(1);
  EXPECT_FALSE(m.isThisObjectDie) << "protected";
  // The blade has to come on anew after the protection ends, since a body that is already inside
  // it is not reported again.
  f.pm().HitBox->setActive(false);
  // Together with the frame run under protection this takes the monster just past its 4 s, counted
  // from the free frame.
  f.world->runFor(4.0);
  EXPECT_FALSE(m.GhostState);
  EXPECT_FALSE(active(m.VongBaoVe));

  f.pm().HitBox->setActive(true);
  f.world->runFrames(1);
  EXPECT_TRUE(m.isThisObjectDie);
}

// ---- attacks and the sight ----

TEST(MonsterMovementTest, AnAttackBitesAndHoldsItForPoint7AndTheClipEndStopsNoLaterHold) {
  RivalFixture f({}, 1, {monsterAt({20, 0, 0})});
  MonsterMovement& m = f.monster(0);
  // Held by the standing game, it draws no pause of its own meanwhile.
  freeAndOutgrowTheGhost(f);
  // The free frame may have drawn a pause, and a locked monster ignores DoAttack. The limit of 120
  // frames, 2 s, keeps the wait from going on for ever.
  for (int i = 0; i < 120 && m.lockedmove; ++i) f.world->runFrames(1);
  m.rb->setVelocity({1, 0, 0});
  m.DoAttack();
  EXPECT_EQ(f.plays("SlimeHitSFX"), 1);
  EXPECT_FLOAT_EQ(Audio::of(*f.world).record().back().volume, 0.2f);
  EXPECT_TRUE(m.lockedmove);
  EXPECT_TRUE(m.rb->isKinematic());
  EXPECT_EQ(m.rb->velocity(), Vec3(0));
  const double began = f.now();
  bool slimeShown = false;
  while (m.lockedmove && f.now() - began < 2) {
    if (f.now() - began > 0.3) m.DoAttack();  // ignored: no sound, no longer hold
    f.world->runFrames(1);
    // Gathered over the frames, because the slime is on for just part of the bite and is off again
    // when the hold ends.
    slimeShown = slimeShown || active(m.HitboxDame);
  }
  EXPECT_NEAR(f.now() - began, 0.7, 1.0 / 60 + 1e-6);
  EXPECT_EQ(f.plays("SlimeHitSFX"), 1);
  EXPECT_FALSE(m.rb->isKinematic());
  EXPECT_TRUE(slimeShown) << "the clip's events switched the slime on";
  EXPECT_FALSE(active(m.HitboxDame));

  // The clip's last event stops every routine: a pause or a bite begun the
  // moment the hold ends must still end.
  for (const char* next : {"stopMove", "DoAttack"}) {
    // Each round starts with a fresh bite and waits for its hold to end at 0.7 s, while its clip
    // is still due to send the last event. The next hold begins right there, where that event
    // could cut it off.
    m.DoAttack();
    for (int i = 0; i < 60 && m.lockedmove; ++i) f.world->runFrames(1);
    ASSERT_FALSE(m.lockedmove) << "the bite's hold ends";
    ASSERT_TRUE(m.call(next));
    EXPECT_TRUE(m.lockedmove) << next;
    // Long enough for a pause as well as for the 0.7 s of a bite.
    f.world->runFor(0.82);
    EXPECT_FALSE(m.lockedmove) << next << " cut short by the bite's last event";
    // Lets the clip begun in this round run out, so that its last event cannot fall into the next
    // round.
    f.world->runFor(1);
  }
}

// stopallC ends the routine that would have cleared lockedmove after 0.7 s. Nothing is left to
// free the monster, so it is still held a full second later.
TEST(MonsterMovementTest, StopallCFromTheFreezingBoosterHoldsItLocked) {
  RivalFixture f({}, 1, {monsterAt({20, 0, 0})});
  MonsterMovement& m = f.monster(0);
  m.DoAttack();
  m.lockedmove = true;
  m.call("stopallC");
  f.world->runFor(1);
  EXPECT_TRUE(m.lockedmove) << "the hold's end was cut off";
}

// The rivals' tests have a struct of the same name with the same fields. The unnamed namespace
// keeps the two apart, so they can change separately.
struct SightCase {
  const char* tag;
  bool boost1;
  bool attacks;
};

class MonsterSightTest : public ::testing::TestWithParam<SightCase> {};

// Unlike a rival, a monster goes for the player even while isInBoost1 is set. Other monsters and a
// boss do not set it off.
TEST_P(MonsterSightTest, StartsAnAttackForRivalsAndThePlayerBoosterOrNot) {
  const SightCase& c = GetParam();
  RivalFixture f({}, 1, {monsterAt({20, 0, 0})});
  MonsterMovement& m = f.monster(0);
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  f.gm().isGamePause = true;
  // A pause drawn in the free frame would leave lockedmove set, and both the attack and the check
  // of the lock below would go wrong.
  for (int i = 0; i < 120 && m.lockedmove; ++i) f.world->runFrames(1);
  ASSERT_TRUE(active(m.HitboxSight));
  f.gm().isInBoost1 = c.boost1;
  f.fighterBody(c.tag, m.HitboxSight->transform().position());
  f.world->runFrames(1);
  EXPECT_EQ(f.plays("SlimeHitSFX"), c.attacks ? 1 : 0);
  EXPECT_EQ(m.lockedmove, c.attacks);
  EXPECT_TRUE(active(m.HitboxSight)) << "the sight stays on";
}

INSTANTIATE_TEST_SUITE_P(Tags, MonsterSightTest,
                         ::testing::Values(SightCase{"Enemy", false, true}, SightCase{"Enemy", true, true},
                                           SightCase{"Player", false, true}, SightCase{"Player", true, true},
                                           SightCase{"Monster", false, false}, SightCase{"Boss", false, false}),
                         [](const auto& i) { return std::string(i.param.tag) + (i.param.boost1 ? "_Boost1" : ""); });

// ---- roaming and death ----

TEST(MonsterMovementTest, HoldsStillBeforePlayThenRoamsWhereItFacesChangingHeadingEverySecond) {
  RivalFixture f({}, 3, {monsterAt({20, 0, 20})});
  MonsterMovement& m = f.monster(0);
  const Vec3 start = m.transform().position();
  f.world->runFor(2);
  EXPECT_LT(math::distance(m.transform().position(), start), 1e-4f);
  EXPECT_EQ(m.gameObject().getComponent<OffScreenIndicator>()->mask.get(), &f.gm().maskIndicator->gameObject());
  EXPECT_FALSE(active(m.HitboxSight));

  f.gm().isGamePause = false;
  Vec3 last = m.transform().position();
  float travelled = 0;
  float lastChange = m.latestDirectionChangeTime;
  int changes = 0, pauses = 0;
  bool wasLocked = false;
  // Twenty seconds at 60 frames a second, long enough for the drawn pauses to show up in the
  // counts.
  for (int i = 0; i < 20 * 60; ++i) {
    f.world->runFrames(1);
    const Vec3 p = m.transform().position();
    const Vec3 step{p.x - last.x, 0, p.z - last.z};
    EXPECT_LE(math::magnitude(step), 2.0f / 60 + 1e-3f) << "frame " << i;
    if (!m.lockedmove && math::magnitude(step) > 1e-4f) {
      EXPECT_GT(glm::dot(math::normalize(step), m.transform().forward()), 0.95f) << "frame " << i;
    }
    travelled += math::magnitude(step);
    if (m.latestDirectionChangeTime != lastChange) {
      // Headings come at least one second apart; the small allowance is for rounding in the stored
      // times.
      EXPECT_GT(m.latestDirectionChangeTime - lastChange, 1 - 1e-4f);
      lastChange = m.latestDirectionChangeTime;
      ++changes;
    }
    // Adds 1 just in the frame where the lock appears, so a pause that lasts many frames counts
    // once.
    pauses += m.lockedmove && !wasLocked;
    wasLocked = m.lockedmove;
    last = p;
  }
  EXPECT_NEAR(math::magnitude(m.movementDirection), 1, 1e-5f);
  EXPECT_EQ(m.movementDirection.y, 0);
  // Twenty seconds: a heading change a second (none during a pause), about
  // one in five of them a pause.
  EXPECT_GE(changes, 15);
  EXPECT_LE(changes, 20);
  // One in five of some 18 heading changes would be about 4 pauses. The draw is random, so the
  // bounds of 1 and 8 lie well to either side.
  EXPECT_GE(pauses, 1);
  EXPECT_LE(pauses, 8);
  // Without pauses the way would be 40 long. Half of that leaves room for the time spent standing.
  EXPECT_GT(travelled, 20.0f) << "twenty seconds at 2 a second, less the pauses";
}

TEST(MonsterMovementTest, ADeadMonsterKeepsAskingForItsDeathState) {
  RivalFixture f({}, 1, {monsterAt({20, 0, 0}), monsterAt({-20, 0, 0})});
  MonsterMovement& m = f.monster(0);
  m.DieByEnemy();
  f.world->runFrames(1);
  EXPECT_EQ(m.anim->currentState(), kMonsterDieState);
  // Pushes the animator out of its death state by hand. The next frame has to bring it back, which
  // shows that a corpse asks for the state again and not just once at its death.
  m.anim->play("Idle");
  f.world->runFrames(1);
  EXPECT_EQ(m.anim->currentState(), kMonsterDieState);
}

}  // namespace
}  // namespace bf
