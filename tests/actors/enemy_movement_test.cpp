/*
 * Drives small game worlds frame by frame to check how a rival dies, is protected, attacks and
 * roams. The usual case places fighters through RivalFixture, tags a hit box with test::arm,
 * switches it on and runs one frame, so that the trigger contact itself causes the death. The
 * expectations then read both sides of it: the victim's shown parts, the killer's scale and
 * weight, the game manager's counters, the player's stats and the recorded pool takes. The fixture
 * starts with the game standing, and ghost time begins with a rival's first free frame. That is
 * why the kill cases work at once, while the protection, sight and roaming cases must first lift
 * isGamePause.
 */
#include "actors/enemy_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/layers.h"
#include "base/tags.h"
#include "content/figure_parts.h"
#include "platform/offscreen_indicator.h"
#include "armed_hit_box.h"
#include "rival_fixture.h"

namespace bf {
namespace {

using test::RivalFixture;
using test::rivalAt;
// Fighters are modelled in figure units: distances between them scale with it.
using figure::kUnit;

using test::active;
using test::expectScale;

// A rival's corpse also puts its weapon away.
void expectCorpse(EnemyMovement& v, const std::string& what) {
  test::expectFighterCorpse(v, what);
  EXPECT_FALSE(active(v.Weapon)) << what;
}

// The death model shown (nullptr: none, the body stays).
void expectModel(EnemyMovement& v, const char* model, const std::string& what) {
  // The five models are checked one by one, so a death that shows two of them at once fails as
  // well as one that shows the wrong one. With nullptr the expected value is false for each model,
  // and MainChar must still be active.
  const ObjectRef* models[] = {&v.VerDie, &v.HorDie, &v.GunDie, &v.FlatDie, &v.ExploseDie};
  for (const ObjectRef* m : models)
    EXPECT_EQ(active(*m), model && (*m)->name() == model) << what << ": " << (*m)->name();
  EXPECT_EQ(active(v.MainChar), model == nullptr) << what;
}

// Rivals hold still before play, and so do the ones in these tests while they
// wait; their first free frame starts the ghost time.
void freeOneFrame(RivalFixture& f) {
  // Ghost time goes on running out while the game stands again, so one free frame is enough to
  // start it and the rest of a test can keep the rivals in place.
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  f.gm().isGamePause = true;
  // Drops the speed picked up in the free frame; otherwise the rivals could glide away from the
  // blades and boxes that a test places by their positions.
  for (int i = 0; i < static_cast<int>(f.world->componentsOfClass(EnemyMovement::kClassName).size()); ++i)
    f.rival(i).rb->setVelocity({0, 0, 0});
}

// ---- kills by other enemies ----

struct EnemyKill {
  // Put on a rival killer's hit box before the swing. The value MonsterSlim makes the test use a
  // monster instead, with its own hit box left as it is.
  const char* tag;
  const char* model;  // nullptr: the slime death, which plays dieSlim
};

class EnemyKills : public ::testing::TestWithParam<EnemyKill> {};

// The weights differ on purpose, 3 for the killer and 2 for the victim, so that a sum, a copy and
// a plain increment of the killer's weight give different results.
TEST_P(EnemyKills, TheKillerGrowsAndTakesTheWeightAndOnlyTheCountFalls) {
  const EnemyKill& c = GetParam();
  // The killer at (20, 0, 0) facing the victim, whose body its hit box reaches:
  // another rival, or a monster's slime.
  const bool slime = std::string(c.tag) == tags::monsterSlim;
  std::vector<LayoutRival> rivals;
  if (!slime) rivals.push_back(rivalAt({20, 0, 0}, 0));
  rivals.push_back(rivalAt({20, 0, 4 * kUnit}, 180));
  std::vector<LayoutMonster> monsters;
  if (slime) monsters.push_back(test::monsterAt({20, 0, 0}, 0));
  RivalFixture f(rivals, 1, monsters);
  // Monsters are kept apart from rivals, so beside a monster killer the victim is the only rival
  // and has index 0. Otherwise the killer was added first and the victim has index 1.
  EnemyMovement& victim = f.rival(slime ? 0 : 1);
  victim.numberOfKill = 2;
  const int enemiesBefore = f.gm().enemy;
  const float speedBefore = f.stats().moveSpeed;

  GameObject* killer = nullptr;
  int* killerWeight = nullptr;
  if (slime) {
    MonsterMovement& m = f.monster(0);
    m.numberOfKill = 3;
    m.ActiveHitBoxAttack();
    killer = &m.gameObject();
    killerWeight = &m.numberOfKill;
  } else {
    EnemyMovement& k = f.rival(0);
    k.numberOfKill = 3;
    // The tag decides the kind of death, so one ordinary rival can play all five blade kinds. It
    // is set before the blade is switched on, because the contact reads it.
    test::arm(*k.HitboxDame, c.tag);
    k.ActiveHitBoxAttack();
    killer = &k.gameObject();
    killerWeight = &k.numberOfKill;
  }
  // One frame is enough for the contact to be found and the whole death carried out, counters,
  // scales and effects included.
  f.world->runFrames(1);

  expectCorpse(victim, c.tag);
  expectModel(victim, c.model, c.tag);
  if (!c.model) {
    EXPECT_EQ(victim.anim->currentState(), "dieSlim");
  }
  // 4 is the starting scale. The growth is 2.2 for each point of the victim's weight, times 1.7
  // for a killer that is not the player: 2.2 x 2 x 1.7 = 7.48, so the killer ends at 11.48.
  expectScale(*killer, 4 + 2.2f * 2 * 1.7f, c.tag);
  EXPECT_EQ(*killerWeight, 5) << c.tag;
  EXPECT_EQ(f.gm().enemy, enemiesBefore - 1) << c.tag;
  EXPECT_EQ(f.gm().killAtATime, 0) << c.tag << ": no kill is the player's";
  EXPECT_EQ(f.stats().moveSpeed, speedBefore);
  // The player's count starts at 1, not 0, so 1 here means that the kill was not credited to the
  // player.
  EXPECT_EQ(f.stats().numberKill, 1);
  // Asserted rather than expected, because the lines below index copies[0] and must not run
  // without a take.
  ASSERT_EQ(f.takes, std::vector<std::string>{"ObjectPool"});
  EXPECT_TRUE(f.copies[0]->activeSelf());
  EXPECT_EQ(f.copies[0]->transform().position(), victim.transform().position());
}

// The tags double as case names. GoogleTest accepts only letters, digits and underscores there and
// wants the names distinct, so a new tag has to meet that too.
INSTANTIATE_TEST_SUITE_P(Tags, EnemyKills,
                         ::testing::Values(EnemyKill{"EnemyHitBoxSword", "VerDie"},
                                           EnemyKill{"EnemyHitBoxAssasin", "HorDie"},
                                           EnemyKill{"EnemyHitBoxCaptain", "FlatDie"},
                                           EnemyKill{"EnemyHitBoxGun", "GunDie"},
                                           EnemyKill{"EnemyHitBoxHunter", "ExploseDie"},
                                           EnemyKill{"MonsterSlim", nullptr}),
                         [](const auto& i) { return std::string(i.param.tag); });

// The last argument of rivalAt sets isAmong. With a sword the killer stays at 4; with the
// assassin's blade it still grows by 2.2 x 1 x 1.7 = 3.74. Its weight goes from 1 to 2 in both
// cases.
TEST(EnemyMovementTest, ASwordKillerAmongTakesTheWeightButDoesNotGrowOtherBladesAlwaysGrow) {
  for (const char* tag : {"EnemyHitBoxSword", "EnemyHitBoxAssasin"}) {
    RivalFixture f({rivalAt({20, 0, 0}, 0, 1, true), rivalAt({20, 0, 4 * kUnit}, 180)});
    EnemyMovement& k = f.rival(0);
    ASSERT_TRUE(k.isAmong) << "the layout's flag reaches the rival";
    test::arm(*k.HitboxDame, tag);
    k.ActiveHitBoxAttack();
    f.world->runFrames(1);
    EXPECT_TRUE(f.rival(1).isThisObjectDie) << tag;
    EXPECT_EQ(k.numberOfKill, 2) << tag;
    expectScale(k.gameObject(), std::string(tag) == tags::enemyHitBoxSword ? 4 : 4 + 3.74f, tag);
  }
}

// A blade or slime that is not directly under a rival's or a monster's root has
// nobody to credit: the template is wrong, and says so.
TEST(EnemyMovementTest, AHitBoxAwayFromItsKillersRootIsAContentError) {
  for (const char* tag : {"EnemyHitBoxSword", "EnemyHitBoxGun", "MonsterSlim"}) {
    RivalFixture f({rivalAt({20, 0, 0}, 0)});
    // The blade's parent is a bare object with no rival or monster on it, so there is nobody whose
    // weight and scale could change. It stands where the rival stands, which makes the box overlap
    // the rival's body in the first frame.
    GameObject& stray = f.world->createObject("Stray");
    stray.transform().setPosition(f.rival(0).transform().position());
    GameObject& blade = f.world->createObject("Blade", &stray);
    test::arm(blade, tag);
    blade.transform().setLocalPosition(Vec3{0, 3.6f, 0} * kUnit);
    auto& box = blade.addComponent<BoxCollider>(Vec3{4, 4, 4} * kUnit);
    box.setTrigger(true);
    box.setLayer(layers::hitBox);
    box.setDetectMask(layerBit(layers::fighterBody));
    // The contact is handled inside the frame, so the exception comes out of runFrames and not out
    // of the set-up above.
    EXPECT_THROW(f.world->runFrames(1), ContentError) << tag;
  }
}

// Pins the growth for a victim of weight 1, where no weight factor can hide an error: 2.2 for the
// player, to 6.2, and 2.2 x 1.7 = 3.74 for a rival, to 7.74.
TEST(EnemyMovementTest, AWeightOneRivalGrowsARivalKiller374AndThePlayer22) {
  {
    RivalFixture f({rivalAt({20, 0, 0}, 0), rivalAt({20, 0, 4 * kUnit}, 180)});
    f.rival(0).ActiveHitBoxAttack();
    f.world->runFrames(1);
    ASSERT_TRUE(f.rival(1).isThisObjectDie);
    expectScale(f.body(0), 4 + 3.74f, "rival killer");
  }
  {
    RivalFixture f({rivalAt({0, 0, 4.5f * kUnit}, 180)});
    test::arm(*f.pm().HitBox, tags::playerHitBoxSword);
    f.pm().HitBox->setActive(true);
    f.world->runFrames(1);
    ASSERT_TRUE(f.rival(0).isThisObjectDie);
    expectScale(f.player(), 4 + 2.2f, "player killer");
  }
}

// ---- kills by the player ----

struct PlayerKill {
  const char* tag;
  const char* model;  // nullptr: the slime death
  bool blast;         // a blast from ObjectPool2 over the victim
  // Multiplies 2.2 x weight. It is 1 for the weapon kinds and 2 for the slime, which grows the
  // player twice as much.
  float factor;       // growth over scaleChange x weight, a fighter player
  float monsterFactor;  // the same, the player playing a monster character
  bool thrown;        // the hit box is a thrown trap, under nobody
};

class PlayerKills : public ::testing::TestWithParam<std::tuple<PlayerKill, bool>> {};

// The tag picks the death and its effects, whoever plays; the character played changes nothing but
// the growth factor. Running each kind with both characters shows that the two do not mix.
TEST_P(PlayerKills, CountTheKillSpeedUpThePlayerAndGrowIt) {
  const auto& [c, monster] = GetParam();
  const std::string what = std::string(c.tag) + (monster ? " by a monster character" : "");
  // Facing across the blade, so the death models' turn shows.
  RivalFixture f({rivalAt({0, 0, 4.5f * kUnit}, 90)});
  EnemyMovement& victim = f.rival(0);
  // Weight 3 shows up in three places below: 3 more speed, a kill count of 1 + 3 = 4, and three
  // times the growth. The streak counter still goes up by just 1, as it counts deaths and not
  // weight.
  victim.numberOfKill = 3;
  f.gm().isPlayerMonster = monster;
  const int enemiesBefore = f.gm().enemy;
  const float speedBefore = f.stats().moveSpeed;
  if (c.thrown) {
    // The trap has no parent, yet the kill is credited to the player through its tag. An enemy's
    // blade in the same position would be a content error, because its killer is looked up from
    // the hit box.
    GameObject& trap = f.world->createObject("Trap");
    test::arm(trap, c.tag);
    trap.transform().setPosition(Vec3{0, 3.6f, 4.5f} * kUnit);
    auto& box = trap.addComponent<BoxCollider>(Vec3{2, 2, 2} * kUnit);
    box.setTrigger(true);
    box.setLayer(layers::hitBox);
  } else {
    test::arm(*f.pm().HitBox, c.tag);
    f.pm().HitBox->setActive(true);
  }
  f.world->runFrames(1);

  expectCorpse(victim, what);
  expectModel(victim, c.model, what);
  // The rival's own animator is expected in its death state even when a separate model is shown
  // and MainChar is hidden.
  EXPECT_EQ(victim.anim->currentState(), c.model ? victim.DieAnimString : victim.dieSlim) << what;
  // With weight 3 the plain growth is 2.2 x 3 = 6.6, so a fighter with a sword ends at 10.6. A
  // monster character with the assassin's blade has the factor 15 and ends at 4 + 99 = 103.
  expectScale(f.player(), 4 + 2.2f * 3 * (monster ? c.monsterFactor : c.factor), what);
  EXPECT_FLOAT_EQ(f.stats().moveSpeed, speedBefore + 3) << what;
  EXPECT_EQ(f.stats().numberKill, 4) << what;
  EXPECT_EQ(f.gm().enemy, enemiesBefore - 1) << what;
  EXPECT_EQ(f.gm().killAtATime, 1) << what << ": the kill streak counts it";
  // The vectors are compared in order, so the blood's pool has to be asked before the blast's.
  std::vector<std::string> pools{"ObjectPool"};
  if (c.blast) pools.emplace_back("ObjectPool2");
  ASSERT_EQ(f.takes, pools) << what;
  for (GameObject* fx : f.copies) EXPECT_EQ(fx->transform().position(), victim.transform().position()) << what;
  // The cut and shot bodies lie toward the blade; the slimed rival faces it.
  const Vec3 towardPlayer{0, 0, -1};
  if (c.model && (std::string(c.model) == "VerDie" || std::string(c.model) == "GunDie")) {
    GameObject& model = std::string(c.model) == "VerDie" ? *victim.VerDie : *victim.GunDie;
    // The rival was placed at 90 degrees, across the line to the player, so an unturned model
    // would give a dot product of about 0. A value of 1 shows that the death turned it.
    EXPECT_NEAR(glm::dot(model.transform().forward(), towardPlayer), 1, 1e-3f) << what;
  }
  if (!c.model) {
    // The slime death shows no separate model, so here the rival itself must have been turned.
    EXPECT_NEAR(glm::dot(victim.transform().forward(), towardPlayer), 1, 1e-3f) << what;
  }
}

// Seven weapon kinds times two characters make fourteen cases. The _Monster suffix keeps the two
// runs of one tag apart, as duplicate names are refused.
INSTANTIATE_TEST_SUITE_P(
    Tags, PlayerKills,
    ::testing::Combine(::testing::Values(PlayerKill{"PlayerHitBoxSword", "VerDie", false, 1, 1, false},
                                         PlayerKill{"PlayerHitBoxAssasin", "HorDie", false, 1, 15, false},
                                         PlayerKill{"PlayerHitBoxHunter", "ExploseDie", true, 1, 30, false},
                                         PlayerKill{"PlayerHitBoxCaptain", "FlatDie", false, 1, 2, false},
                                         PlayerKill{"PlayerHitBoxTrapper", "ExploseDie", true, 1, 1, true},
                                         PlayerKill{"PlayerHitBoxGun", "GunDie", false, 1, 1, false},
                                         PlayerKill{"MonsterSlimPlayer", nullptr, false, 2, 2, false}),
                       ::testing::Bool()),
    [](const auto& i) { return std::string(std::get<0>(i.param).tag) + (std::get<1>(i.param) ? "_Monster" : ""); });

TEST(EnemyMovementTest, AnExhaustedPoolSkipsOnlyTheBloodAndTheBlast) {
  RivalFixture f({rivalAt({0, 0, 4.5f * kUnit}, 180)});
  // The pool hands out nothing from now on, but the fixture still records each request, so the
  // attempts can be counted at the end.
  f.poolEmpty = true;
  test::arm(*f.pm().HitBox, tags::playerHitBoxHunter);
  f.pm().HitBox->setActive(true);
  f.world->runFrames(1);
  expectCorpse(f.rival(0), "no free effects");
  expectModel(f.rival(0), "ExploseDie", "no free effects");
  // Both pools were asked: coming away without blood does not keep the death from trying for the
  // blast.
  EXPECT_EQ(f.takes.size(), 2u);
}

TEST(EnemyMovementTest, OtherTagsLeaveTheRivalAlive) {
  RivalFixture f({rivalAt({20, 0, 0}, 0), rivalAt({20, 0, 4 * kUnit}, 180)});
  // EnemyHitBox and PlayerHitBox are the bare beginnings of real blade tags. They are here so that
  // a test by prefix instead of by whole tag would be caught.
  for (const char* tag : {"Enemy", "Player", "Monster", "EnemyHitBox", "PlayerHitBox", "x2"}) {
    test::arm(*f.rival(0).HitboxDame, tag);
    f.rival(0).ActiveHitBoxAttack();
    f.world->runFrames(1);
    f.rival(0).DisableHitBoxAttack();
    // A trigger reports a body when it enters. Without a frame with the blade off, the next tag
    // would meet a body already inside it and the case would prove nothing.
    f.world->runFrames(1);
    EXPECT_FALSE(f.rival(1).isThisObjectDie) << tag;
  }
  EXPECT_EQ(f.gm().enemy, 2);
  EXPECT_TRUE(f.takes.empty());
}

// ---- one death, once ----

TEST(EnemyMovementTest, TwoBladesInOneStepKillOnceAndFeedOneKiller) {
  // A sword from the south and an assassin's blade from the east reach the victim together.
  RivalFixture f({rivalAt({20, 0, 0}, 0, 1), rivalAt({20, 0, 4 * kUnit}, 180), rivalAt({20 + 4 * kUnit, 0, 4 * kUnit}, 270, 2)});
  EnemyMovement& sword = f.rival(0);
  EnemyMovement& victim = f.rival(1);
  EnemyMovement& assassin = f.rival(2);
  const int before = f.gm().enemy;
  sword.ActiveHitBoxAttack();
  assassin.ActiveHitBoxAttack();
  f.world->runFrames(1);
  ASSERT_TRUE(victim.isThisObjectDie);
  EXPECT_EQ(f.gm().enemy, before - 1);
  // Which of the two blades is handled first is left open. Each comparison counts as 0 or 1, so a
  // sum of 1 means that exactly one killer took the weight; the next line does the same for the
  // growth.
  EXPECT_EQ((sword.numberOfKill == 2) + (assassin.numberOfKill == 2), 1);
  EXPECT_EQ((sword.transform().localScale().x > 4) + (assassin.transform().localScale().x > 4), 1);
  EXPECT_EQ(active(victim.VerDie) + active(victim.HorDie), 1);
  EXPECT_EQ(f.takes.size(), 1u);

  // However a late contact reaches a corpse, it changes nothing.
  EnemyMovement& loser = sword.numberOfKill == 2 ? assassin : sword;
  // The handler is called directly, past the physics, so it is the rival's own check for being
  // dead that has to turn the contact away.
  victim.onTriggerEnter(*loser.HitboxDame->getComponent<BoxCollider>());
  GameObject& playerBlade = *f.pm().HitBox;
  test::arm(playerBlade, tags::playerHitBoxSword);
  victim.onTriggerEnter(*playerBlade.getComponent<BoxCollider>());
  EXPECT_EQ(f.gm().enemy, before - 1);
  EXPECT_EQ(f.gm().killAtATime, 0);
  EXPECT_EQ(loser.numberOfKill, 1);
  expectScale(loser.gameObject(), 4, "the second blade");
  expectScale(f.player(), 4, "the player");
  EXPECT_EQ(f.stats().numberKill, 1);
  EXPECT_EQ(f.takes.size(), 1u);
}

// The attack clip switches the blade and the weapon on through its events, and it plays on after
// the death. Those events must do nothing on a corpse, or it would kill the rival standing within
// its reach.
TEST(EnemyMovementTest, ACorpseSwingsNoBladeWhenItsAttackWasCutShort) {
  RivalFixture f({rivalAt({20, 0, 0}, 0), rivalAt({20, 0, 4 * kUnit}, 180)});
  EnemyMovement& r = f.rival(0);
  r.DoAttack();
  f.world->runFor(0.1);
  r.DieByEnemy();
  bool bladeShown = false, weaponShown = false;
  // One second at 60 frames a second, longer than the 0.7 s of an attack. The flags gather over
  // the frames because the blade could be on for just a few of them.
  for (int i = 0; i < 60; ++i) {
    f.world->runFrames(1);
    bladeShown = bladeShown || active(r.HitboxDame);
    weaponShown = weaponShown || active(r.Weapon);
  }
  EXPECT_EQ(r.anim->currentState(), "Idle") << "the attack clip ran to its end";
  EXPECT_FALSE(bladeShown);
  EXPECT_FALSE(weaponShown);
  EXPECT_FALSE(f.rival(1).isThisObjectDie);
}

// ---- protection ----

TEST(EnemyMovementTest, ForItsFirstFourSecondsARivalNeitherDiesNorTurns) {
  RivalFixture f({rivalAt({20, 0, 0}, 0), rivalAt({20, 0, 4 * kUnit}, 180)});
  EnemyMovement& k = f.rival(0);
  EnemyMovement& v = f.rival(1);
  freeOneFrame(f);
  // The later waits are measured from this moment, so the frames run in between do not shift the
  // checks at 3.9 and 4.05 s around the end of the protection.
  const double freedAt = f.now();
  ASSERT_TRUE(v.GhostState);
  ASSERT_FALSE(v.FirstStart);
  ASSERT_TRUE(active(v.TempVongBaoVe));
  EXPECT_EQ(v.TempVongBaoVe->parent(), &v.gameObject());

  GameObject& band = f.world->createObject("Band");
  band.setTag(std::string(tags::turn180));
  band.transform().setPosition(v.transform().position() + Vec3{0, 1, 0});
  auto& bandBox = band.addComponent<BoxCollider>(Vec3{1, 1, 1});
  bandBox.setTrigger(true);
  bandBox.setLayer(layers::world);
  bandBox.setDetectMask(layers::turnBandMask);
  k.ActiveHitBoxAttack();
  // Protected, it still swings (at the killer, protected too).
  v.DoAttack();
  EXPECT_TRUE(v.lockedmove);
  const Vec3 heading = v.movementDirection;
  // Stops a tenth of a second before the end of ghost time, with the band and the blade in contact
  // all along.
  f.world->runFor(3.9 - (f.now() - freedAt));
  EXPECT_TRUE(v.GhostState);
  EXPECT_FALSE(v.isThisObjectDie);
  EXPECT_EQ(v.movementDirection, heading) << "no turn in ghost time";
  EXPECT_EQ(f.gm().enemy, 2);
  expectScale(k.gameObject(), 4, "killer in ghost time");
  EXPECT_FALSE(k.isThisObjectDie);

  f.world->runFor(4.05 - (f.now() - freedAt));
  EXPECT_FALSE(v.GhostState);
  EXPECT_FALSE(active(v.TempVongBaoVe));
  // The same band and blade, met anew, now act: the heading turns back, then the blade kills.
  band.setActive(false);
  f.world->runFrames(1);
  band.setActive(true);
  f.world->runFrames(1);
  // A heading of length 1 that is simply reversed would give -1. The expected -2 means that the
  // band sends the rival back with a heading that reaches twice as far the other way.
  EXPECT_NEAR(glm::dot(v.movementDirection, heading), -2, 1e-4f);
  // The blade has been on since ghost time, so it would not report the victim again by itself. Off
  // for a frame and on again makes a new contact.
  k.DisableHitBoxAttack();
  f.world->runFrames(1);
  k.ActiveHitBoxAttack();
  f.world->runFrames(1);
  EXPECT_TRUE(v.isThisObjectDie);
  EXPECT_EQ(f.gm().enemy, 1);
}

// ---- attacks and the sight ----

TEST(EnemyMovementTest, AnAttackHoldsTheRivalForPointSevenAndALockedRivalIgnoresDoAttack) {
  RivalFixture f({rivalAt({20, 0, 0}, 0)});
  EnemyMovement& r = f.rival(0);
  // Gives the rival some speed, so that the zero velocity checked below is the attack's work and
  // not just its state at rest.
  r.rb->setVelocity({1, 0, 0});
  r.DoAttack();
  EXPECT_EQ(f.plays("HitSFX"), 1);
  EXPECT_FLOAT_EQ(Audio::of(*f.world).record().back().volume, 0.2f);
  EXPECT_TRUE(r.lockedmove);
  EXPECT_TRUE(r.rb->isKinematic());
  EXPECT_EQ(r.rb->velocity(), Vec3(0));
  const double began = f.now();
  bool bladeShown = false, weaponShown = false;
  // The limit of 2 s ends the loop if the lock is never lifted; the time check after it then fails
  // instead of the test hanging.
  while (r.lockedmove && f.now() - began < 2) {
    if (f.now() - began > 0.3) r.DoAttack();  // ignored: no sound, no longer lock
    f.world->runFrames(1);
    bladeShown = bladeShown || active(r.HitboxDame);
    weaponShown = weaponShown || active(r.Weapon);
  }
  // The lock is looked at once a frame, so its end can be seen up to one frame late.
  EXPECT_NEAR(f.now() - began, 0.7, 1.0 / 60 + 1e-6);
  EXPECT_EQ(f.plays("HitSFX"), 1);
  EXPECT_FALSE(r.rb->isKinematic());
  EXPECT_TRUE(bladeShown) << "the clip's events switched the blade on";
  EXPECT_TRUE(weaponShown);
  EXPECT_FALSE(active(r.HitboxDame));

  // A pause locks the same way.
  r.call("stopMove");
  EXPECT_TRUE(r.lockedmove);
  r.DoAttack();
  EXPECT_EQ(f.plays("HitSFX"), 1);
  // Longer than a pause lasts, so the rival has to be free by now. The DoAttack ignored above must
  // not have lengthened it.
  f.world->runFor(0.82);
  EXPECT_FALSE(r.lockedmove);
}

// One body put in front of a rival. boost1 sets isInBoost1, which hides the player from the sight
// but not another rival.
struct SightCase {
  const char* tag;
  bool boost1;
  bool attacks;
};

class Sight : public ::testing::TestWithParam<SightCase> {};

TEST_P(Sight, StartsAnAttackForRivalsAndThePlayerOnly) {
  const SightCase& c = GetParam();
  RivalFixture f({rivalAt({20, 0, 0}, 0)});
  EnemyMovement& r = f.rival(0);
  // The sight comes on when play begins, so without this frame there would be nothing to meet the
  // body.
  freeOneFrame(f);
  while (r.lockedmove) f.world->runFrames(1);  // a pause drawn in the free frame
  ASSERT_TRUE(active(r.HitboxSight));
  f.gm().isInBoost1 = c.boost1;
  f.fighterBody(c.tag, r.HitboxSight->transform().position());
  f.world->runFrames(1);
  EXPECT_EQ(f.plays("HitSFX"), c.attacks ? 1 : 0);
  EXPECT_EQ(r.lockedmove, c.attacks);
  EXPECT_TRUE(active(r.HitboxSight)) << "the sight stays on";
}

INSTANTIATE_TEST_SUITE_P(Tags, Sight,
                         ::testing::Values(SightCase{"Enemy", false, true}, SightCase{"Enemy", true, true},
                                           SightCase{"Player", false, true}, SightCase{"Player", true, false},
                                           SightCase{"Monster", false, false}),
                         [](const auto& i) { return std::string(i.param.tag) + (i.param.boost1 ? "_Boost1" : ""); });

// ---- roaming ----

TEST(EnemyMovementTest, HoldsStillBeforePlayThenRoamsAtItsSpeedWhereItFaces) {
  RivalFixture f({rivalAt({20, 0, 0}, 0)});
  EnemyMovement& r = f.rival(0);
  const Vec3 start = r.transform().position();
  f.world->runFor(2);
  EXPECT_LT(math::distance(r.transform().position(), start), 1e-4f);
  // Its screen-edge arrow is clipped by the play screen's mask.
  EXPECT_EQ(r.gameObject().getComponent<OffScreenIndicator>()->mask.get(), &f.gm().maskIndicator->gameObject());
  EXPECT_FALSE(active(r.HitboxSight));
  EXPECT_TRUE(r.FirstStart);

  f.gm().isGamePause = false;
  Vec3 last = r.transform().position();
  float travelled = 0;
  float lastChange = r.latestDirectionChangeTime;
  int changes = 0;
  // Three seconds of play. The checks hold for whatever headings and pauses are drawn, so they set
  // limits instead of expecting a path.
  for (int i = 0; i < 180; ++i) {
    f.world->runFrames(1);
    const Vec3 p = r.transform().position();
    const Vec3 step{p.x - last.x, 0, p.z - last.z};
    // At 2 a second, a frame covers at most 2 / 60, about 0.033. Height is left out of the step
    // and checked on its own below.
    EXPECT_LE(math::magnitude(step), 2.0f / 60 + 1e-3f) << "frame " << i;
    if (!r.lockedmove && math::magnitude(step) > 1e-4f) {
      // It moves the way it faces (a frame's turn behind at most).
      EXPECT_GT(glm::dot(math::normalize(step), r.transform().forward()), 0.95f) << "frame " << i;
    }
    EXPECT_NEAR(p.y, 0, 0.05f);
    travelled += math::magnitude(step);
    if (r.latestDirectionChangeTime != lastChange) {
      EXPECT_GT(r.latestDirectionChangeTime - lastChange, 0.5f - 1e-4f);
      lastChange = r.latestDirectionChangeTime;
      ++changes;
    }
    last = p;
  }
  EXPECT_TRUE(active(r.HitboxSight));
  EXPECT_EQ(r.anim->getFloat("Speed_f"), 2.0f) << "set every free frame, pauses included";
  EXPECT_NEAR(math::magnitude(r.movementDirection), 1, 1e-5f);
  EXPECT_EQ(r.movementDirection.y, 0);
  // Three seconds hold about six half-second headings, and pauses can use up some of that time,
  // hence the lower bound of 4.
  EXPECT_GE(changes, 4) << "a new heading every half second";
  EXPECT_GT(travelled, 2.0f) << "three seconds at 2 a second, less the pauses";

  // The game standing again holds it where it is, not gliding on.
  while (r.lockedmove) f.world->runFrames(1);
  // The loop above waited until the rival was free to move, so from here it is the standing game
  // that stops it and not a pause.
  f.gm().isGamePause = true;
  // Gives the rival one frame to notice the stop before its resting position is taken.
  f.world->runFrames(1);
  const Vec3 held = r.transform().position();
  f.world->runFor(1);
  EXPECT_LT(math::distance(r.transform().position(), held), 1e-3f);
}

}  // namespace
}  // namespace bf
