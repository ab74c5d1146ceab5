/*
 * Runs a real level scene with a boss in it and checks how the boss takes hits, deals them, sees,
 * pauses, roams and turns, and how weapons get a plain twin box when a boss is present. Most tests
 * leave the level paused, as it starts, and drive contacts by showing a hit box for a frame, so
 * that the boss stays where it was put. Tests of movement and timing clear isGamePause and measure
 * on the game clock. Counters are compared with values read before the blow, because a boss counts
 * as one of the enemies.
 */
#include "actors/boss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/boss_sight.h"
#include "actors/plain_hit_boxes.h"
#include "base/layers.h"
#include "base/tags.h"
#include "content/figure_parts.h"
#include "platform/offscreen_indicator.h"
#include "armed_hit_box.h"
#include "rival_fixture.h"

namespace bf {
namespace {

// Whether the boss's screen arrow is on; a boss without one fails the test
// instead of reading through a null pointer.
bool markerShown(const Boss& b) {
  const OffScreenIndicator* marker = b.gameObject().getComponent<OffScreenIndicator>();
  EXPECT_NE(marker, nullptr) << "the boss carries its arrow";
  return marker && marker->enabled();
}

using test::rivalAt;
using figure::kUnit;

using test::active;
using test::expectScale;

// Builds the whole layout up front, because the base fixture needs it at construction, before any
// member of BossFixture exists.
LevelLayout withBoss(Vec3 at, float facing, std::vector<LayoutRival> rivals) {
  LevelLayout layout = test::openFloor(std::move(rivals));
  layout.boss = LayoutBoss{at, facing};
  return layout;
}

// The real level scene with a boss in the layout (scale 8, its body box 1.8
// across and 4 tall), the real player at the centre and the rivals given.
struct BossFixture : test::RivalFixture {
  explicit BossFixture(Vec3 bossAt, float facing = 0, std::vector<LayoutRival> rivals = {}, std::uint64_t seed = 1)
      : RivalFixture(seed, withBoss(bossAt, facing, std::move(rivals))) {}

  // Looks the boss up by class name on each call. The cast relies on that name belonging to Boss
  // alone, and at(0) throws if the level has no boss.
  Boss& boss() { return static_cast<Boss&>(*world->componentsOfClass(Boss::kClassName).at(0)); }
  // A loose trigger box of the hit-box layer, tagged (and armed) as `tag`,
  // over the boss's body; hidden until a test shows it.
  GameObject& looseBox(const std::string& tag, int layer = layers::hitBox) {
    GameObject& g = world->createObject("Loose");
    test::arm(g, tag);
    // The position is taken once, so the box does not follow the boss. Tests that use it keep the
    // game paused, which holds the boss under it.
    g.transform().setPosition(boss().transform().position() + Vec3{0, 1, 0});
    auto& box = g.addComponent<BoxCollider>(Vec3{1, 1, 1});
    box.setTrigger(true);
    box.setLayer(layer);
    box.setDetectMask(layerBit(layers::fighterBody));
    g.setActive(false);
    return g;
  }
  // One swing: the box shown for a frame, then hidden for one.
  void swing(GameObject& box) {
    // The hidden frame ends the contact. Without it a second swing would be the same overlap going
    // on, not a new entry, and would not count as another hit.
    box.setActive(true);
    world->runFrames(1);
    box.setActive(false);
    world->runFrames(1);
  }
  // One frame of play is enough for what the boss does only while unpaused, such as showing its
  // sight box, and too short for it to walk out of place: at 2 units a second it covers about
  // 0.03.
  void freeOneFrame() {
    gm().isGamePause = false;
    world->runFrames(1);
    gm().isGamePause = true;
  }
};

// ---- the player's three hits ----

// The player's real weapon, whose box carries its plain twin on a boss level:
// the boss 2 units in front of the player, its body box within the blade's reach.
TEST(BossTest, ThePlayersFirstTwoHitsShowAndPassTheThirdKills) {
  BossFixture f({0, 0, 2}, 0);
  Boss& b = f.boss();
  GameObject& blade = *f.pm().HitBox;
  ASSERT_NE(blade.getComponent<WeaponHitBox>(), nullptr) << "the weapon's own box, which kills rivals";
  const int enemies = f.gm().enemy;
  ASSERT_EQ(enemies, 1) << "the boss is one opponent";
  const float speed = f.stats().moveSpeed;
  const float playerScale = f.pm().transform().localScale().x;

  for (int hit = 1; hit <= 2; ++hit) {
    const std::string what = "hit " + std::to_string(hit);
    b.HitboxDame->setActive(true);  // mid-swing: the hit takes its hammer's box away
    f.swing(blade);
    // Hp starts at 3, so the first hit leaves 2 and the second leaves 1. The checks around this
    // one show that neither hit touches the enemy count, the streak or the player's speed.
    EXPECT_EQ(b.Hp, 3 - hit) << what;
    EXPECT_FALSE(b.isThisObjectDie) << what;
    EXPECT_FALSE(active(b.HitboxDame)) << what;
    EXPECT_EQ(f.takes.size(), static_cast<std::size_t>(hit)) << what << ": a blood burst each time";
    EXPECT_EQ(f.copies.back()->transform().position(), b.transform().position()) << what;
    EXPECT_TRUE(b.boxcollider->enabled()) << what;
    EXPECT_TRUE(markerShown(b)) << what;
    EXPECT_EQ(f.gm().enemy, enemies) << what;
    EXPECT_EQ(f.gm().killAtATime, 0) << what;
    EXPECT_EQ(f.stats().moveSpeed, speed) << what;
    // "Die" shows the hit as a flinch, which lowers it; then the boss stands again.
    EXPECT_EQ(b.anim->currentState(), "Hurt") << what;
    EXPECT_FALSE(b.anim->getBool("Die")) << what;
    // Half a second gives the flinch time to play out. Either standing state will do afterwards,
    // since the point is only that the boss does not stay in Hurt or in a death pose.
    f.world->runFor(0.5);
    const std::string_view state = b.anim->currentState();
    EXPECT_TRUE(state == "Idle" || state == "Run") << what << ": not left in a death pose, but " << state;
    f.freeOneFrame();
    EXPECT_FALSE(b.lockedmove) << what << ": free to move on";
  }

  f.swing(blade);
  EXPECT_TRUE(b.isThisObjectDie);
  EXPECT_EQ(b.Hp, 1) << "Hp goes 3, 2, 1 and the third hit is the death";
  EXPECT_TRUE(b.lockedmove);
  EXPECT_TRUE(b.rb->isKinematic());
  EXPECT_FALSE(b.boxcollider->enabled());
  EXPECT_FALSE(markerShown(b)) << "the arrow goes";
  EXPECT_FALSE(active(b.HitboxSight));
  EXPECT_FALSE(active(b.HitboxDame));
  EXPECT_EQ(f.gm().enemy, enemies - 1);
  EXPECT_EQ(f.gm().killAtATime, 1) << "the player's kill counts in the streak";
  // This boss has a numberOfKill of 1, so the player gains 1 x 0.2 in speed and in scale, and its
  // own count goes from 1 to 2.
  EXPECT_FLOAT_EQ(f.stats().moveSpeed, speed + 0.2f);
  EXPECT_EQ(f.stats().numberKill, 2);
  expectScale(f.pm().gameObject(), playerScale + 0.2f, "the player");
  EXPECT_EQ(f.takes.size(), 3u);
  EXPECT_EQ(b.anim->currentState(), b.DieAnimString);
  f.world->runFor(2);
  EXPECT_EQ(b.anim->currentState(), b.DieAnimString) << "the dead stay down";

  // A blow to the corpse changes nothing.
  b.onTriggerEnter(*blade.children().front()->getComponent<BoxCollider>());
  // The handler was called directly because the dead boss's collider is off and a swing could no
  // longer reach it. A second death would take another enemy off the count and credit the player
  // twice.
  EXPECT_EQ(f.gm().enemy, enemies - 1);
  EXPECT_EQ(f.stats().numberKill, 2);
  EXPECT_EQ(f.takes.size(), 3u);
}

TEST(BossTest, AHeavierBossGivesThePlayerAFifthOfItsWeightInSpeedAndAllOfItInKills) {
  BossFixture f({0, 0, 2}, 0);
  Boss& b = f.boss();
  // With Hp at 1 the first swing is already the fatal one, so a single contact is enough to read
  // the rewards.
  b.Hp = 1;
  b.numberOfKill = 5;
  const float speed = f.stats().moveSpeed;
  const float playerScale = f.pm().transform().localScale().x;
  f.swing(*f.pm().HitBox);
  ASSERT_TRUE(b.isThisObjectDie);
  // A weight of 5 gives 5 x 0.2 = 1.0 in both speed and scale, while the kill count takes the full
  // 5 and goes from 1 to 6.
  EXPECT_FLOAT_EQ(f.stats().moveSpeed, speed + 1.0f);
  EXPECT_EQ(f.stats().numberKill, 6);
  expectScale(f.pm().gameObject(), playerScale + 0.2f * 5, "the player");
}

// ---- what it does not hear ----

TEST(BossTest, TagsNamingAWeaponKindAndOtherTagsDoNotHurtIt) {
  // The boss stands 20 units from the player at the centre, so the loose box is the one weapon
  // within reach of it.
  BossFixture f({20, 0, 0});
  Boss& b = f.boss();
  GameObject& box = f.looseBox("PlayerHitBoxSword");
  for (const char* tag : {"PlayerHitBoxSword", "PlayerHitBoxAssasin", "PlayerHitBoxHunter", "PlayerHitBoxGun",
                          "PlayerHitBoxCaptain", "PlayerHitBoxTrapper", "MonsterSlimPlayer", "EnemyHitBoxSword",
                          "EnemyHitBoxAssasin", "EnemyHitBoxHunter", "EnemyHitBoxGun", "EnemyHitBoxCaptain",
                          "MonsterSlim", "Enemy", "Player", "Boss"}) {
    // arm changes the component along with the tag: a tag that names a kind adds or updates the
    // WeaponHitBox, and one that names none destroys it. That lets one box serve the whole list
    // without keeping a kind from the round before.
    test::arm(box, tag);
    f.swing(box);
    EXPECT_EQ(b.Hp, 3) << tag;
    EXPECT_FALSE(b.isThisObjectDie) << tag;
    EXPECT_FALSE(b.anim->getBool("Die")) << tag;
    EXPECT_NE(b.anim->currentState(), "Hurt") << tag;
  }
  EXPECT_TRUE(f.takes.empty());
  EXPECT_EQ(f.gm().enemy, 1);
  // The same box, plainly tagged, does reach it.
  test::arm(box, tags::playerHitBox);
  // This hit is the control. Without it the loop above would also pass with a box that never
  // touched the boss at all.
  f.swing(box);
  EXPECT_EQ(b.Hp, 2);
}

// ---- a rival's hit ----

// A rival 2 units behind the boss, facing it: its blade's box (with its plain
// twin) reaches the boss's body box.
TEST(BossTest, OneRivalHitKillsItWhateverItsHpAndCreditsThePlayerNothing) {
  for (int hp : {3, 2, 1}) {
    const std::string what = "Hp " + std::to_string(hp);
    // Each Hp value gets a new level, since the boss dies in every round and the counters must
    // start afresh.
    BossFixture f({20, 0, 0}, 0, {rivalAt({20, 0, -2}, 0)});
    Boss& b = f.boss();
    EnemyMovement& r = f.rival(0);
    b.Hp = hp;
    b.numberOfKill = 3;
    r.numberOfKill = 2;
    const int enemies = f.gm().enemy;
    ASSERT_EQ(enemies, 2) << "the rival and the boss";
    const float speed = f.stats().moveSpeed;
    r.ActiveHitBoxAttack();
    f.world->runFrames(1);
    EXPECT_TRUE(b.isThisObjectDie) << what;
    // A rival's blow does not go through the Hp count, so Hp keeps the value set above although
    // the boss is dead.
    EXPECT_EQ(b.Hp, hp) << what;
    EXPECT_EQ(f.gm().enemy, enemies - 1) << what;
    EXPECT_EQ(f.gm().killAtATime, 0) << what << ": no kill is the player's";
    EXPECT_EQ(f.stats().moveSpeed, speed) << what;
    EXPECT_EQ(f.stats().numberKill, 1) << what;
    // The rival starts at 2 and takes the boss's 3, which makes 5. Its scale grows from 4 by 0.2
    // for each of those 3, to 4.6.
    EXPECT_EQ(r.numberOfKill, 5) << what << ": the rival takes the boss's weight";
    expectScale(r.gameObject(), 4 + 0.2f * 3, what);
    EXPECT_FALSE(b.boxcollider->enabled()) << what;
    EXPECT_FALSE(markerShown(b)) << what;
    EXPECT_FALSE(active(b.HitboxSight)) << what;
    EXPECT_TRUE(b.anim->getBool("Die")) << what;
    EXPECT_EQ(f.takes, std::vector<std::string>{"ObjectPool"}) << what;
    // Die is already set in the frame of the hit, but the animator is given one more frame to
    // reach the death state.
    f.world->runFrames(1);
    EXPECT_EQ(b.anim->currentState(), b.DieAnimString) << what;
    EXPECT_FALSE(r.isThisObjectDie) << what;
  }
}

// ---- its own hammer ----

TEST(BossTest, ItsHammerFlattensARivalAndThePlayerAndTheBossTakesTheRivalsWeight) {
  {
    // The boss faces 0 and the rival stands 2.5 units in front of it, turned towards it, so the
    // hammer's box covers the rival as soon as it is shown.
    BossFixture f({20, 0, 0}, 0, {rivalAt({20, 0, 2.5f}, 180)});
    Boss& b = f.boss();
    f.rival(0).numberOfKill = 2;
    b.ActiveHitBoxAttack();
    f.world->runFrames(1);
    EnemyMovement& r = f.rival(0);
    EXPECT_TRUE(r.isThisObjectDie);
    EXPECT_TRUE(active(r.FlatDie));
    EXPECT_EQ(b.numberOfKill, 3);
    // The boss's count goes from 1 to 1 + 2 = 3. Its scale grows by 2.2 x 2 x 1.7 = 7.48, from 8
    // to 15.48, far more than the 0.2 per kill that a rival or the player gains.
    expectScale(b.gameObject(), 8 + 2.2f * 2 * 1.7f, "the boss");
    EXPECT_EQ(f.gm().enemy, 1);
  }
  {
    BossFixture f({0, 0, 2.5f}, 180);
    f.gm().isGamePause = false;
    f.world->runFor(4.1);  // past the player's protection
    ASSERT_FALSE(f.pm().GhostIn);
    f.gm().isGamePause = true;
    f.boss().ActiveHitBoxAttack();
    f.world->runFrames(1);
    EXPECT_TRUE(f.pm().isThisObjectDie);
    EXPECT_TRUE(f.gm().isGameEnd) << "the level is lost";
  }
}

// ---- the sight, the pause and the swing ----

struct SightCase {
  // One tag put before the boss's sight box, and whether meeting it should start a swing.
  const char* tag;
  bool attacks;
};

class BossSightTags : public ::testing::TestWithParam<SightCase> {};

// stopMove holds the boss for 0.7 s, and 0.3 s into that something appears in its sight. An Enemy
// or Player tag starts a swing, which drops the pause's release and holds the boss for 1.2 s from
// the latest contact. Other tags leave the pause to end on its own.
TEST_P(BossSightTags, ACutsAPauseShortAndEachContactRestartsTheHold) {
  const SightCase& c = GetParam();
  BossFixture f({20, 0, 0});
  Boss& b = f.boss();
  // The sight box is hidden until play begins, so one played frame has to come before its position
  // can be used.
  f.freeOneFrame();
  ASSERT_TRUE(active(b.HitboxSight));
  f.gm().isGamePause = false;
  b.call("stopMove");
  ASSERT_TRUE(b.lockedmove);
  const double paused = f.now();
  f.world->runFor(0.3);
  GameObject& seen = f.world->createObject("Seen");
  seen.setTag(c.tag);
  seen.transform().setPosition(b.HitboxSight->transform().position());
  seen.addComponent<BoxCollider>(Vec3{1, 1, 1}).setLayer(layers::fighterBody);
  f.world->runFrames(1);
  EXPECT_EQ(f.plays("BossHitSFX"), c.attacks ? 1 : 0) << c.tag;
  if (!c.attacks) {
    while (b.lockedmove && f.now() - paused < 2) f.world->runFrames(1);
    // The loop looks once a frame, so the time it measures can be off by up to one frame. Its 2 s
    // limit keeps the test from hanging if the boss is never freed.
    EXPECT_NEAR(f.now() - paused, 0.7, 1.0 / 60 + 1e-6) << c.tag << ": the pause ran its course";
    return;
  }
  const double swung = f.now();
  // This is about 0.9 s after stopMove, past the 0.7 s at which the pause would have freed the
  // boss, and still inside the 1.2 s hold of the swing.
  f.world->runFor(0.6);
  EXPECT_EQ(b.anim->currentState(), "Attack");
  EXPECT_TRUE(b.lockedmove) << "the pause's end no longer frees it";
  // Seen again: the hold counts from the new contact.
  seen.setActive(false);
  // A frame out of sight ends the contact, so that showing the object again counts as a new one.
  f.world->runFrames(1);
  seen.setActive(true);
  f.world->runFrames(1);
  const double again = f.now();
  EXPECT_EQ(f.plays("BossHitSFX"), 2);
  while (b.lockedmove && f.now() - swung < 4) f.world->runFrames(1);
  // The second contact comes about 0.63 s after the first. Had the first still set the end, the
  // boss would be free about 0.57 s after the second, not 1.2 s.
  EXPECT_NEAR(f.now() - again, 1.2, 1.0 / 60 + 1e-6);
  EXPECT_FLOAT_EQ(Audio::of(*f.world).record().back().volume, 0.2f);
}

// The tag becomes part of the test's name, so the tags must differ and hold only characters that a
// test name allows.
INSTANTIATE_TEST_SUITE_P(Tags, BossSightTags,
                         ::testing::Values(SightCase{"Enemy", true}, SightCase{"Player", true},
                                           SightCase{"Monster", false}, SightCase{"Boss", false}),
                         [](const auto& i) { return std::string(i.param.tag); });

// ---- roaming ----

TEST(BossTest, HoldsStillBeforePlayThenShiftsItselfAtItsSpeedChangingHeadingEveryTwoSeconds) {
  BossFixture f({20, 0, 0});
  Boss& b = f.boss();
  const Vec3 start = b.transform().position();
  f.world->runFor(1);
  EXPECT_LT(math::distance(b.transform().position(), start), 1e-5f);
  EXPECT_FALSE(active(b.HitboxSight));
  ASSERT_TRUE(b.rb->isKinematic()) << "no velocity moves it";

  f.gm().isGamePause = false;
  Vec3 last = b.transform().position();
  float lastChange = b.latestDirectionChangeTime;
  int changes = 0;
  float travelled = 0;
  for (int i = 0; i < 60 * 7; ++i) {
    f.world->runFrames(1);
    const Vec3 p = b.transform().position();
    const Vec3 step = p - last;
    // At 2 units a second a frame covers at most 2/60, about 0.033. A larger step would mean that
    // the boss was moved twice in a frame or jumped.
    EXPECT_LE(math::magnitude(step), 2.0f / 60 + 1e-4f) << "frame " << i;
    // Frames in which it stands still have no direction to normalise. For the others a dot product
    // above 0.95 keeps the step within about 18 degrees of where the boss faces.
    if (math::magnitude(step) > 1e-5f) {
      EXPECT_GT(glm::dot(math::normalize(step), b.transform().forward()), 0.95f) << "frame " << i;
    }
    EXPECT_EQ(b.rb->velocity(), Vec3(0)) << "frame " << i;
    travelled += math::magnitude(step);
    if (b.latestDirectionChangeTime != lastChange) {
      EXPECT_GT(b.latestDirectionChangeTime - lastChange, 2.0f - 1e-4f);
      lastChange = b.latestDirectionChangeTime;
      ++changes;
    }
    last = p;
  }
  // The changes fall at about 0, 2, 4 and 6 s of the seven seconds played, which makes four.
  EXPECT_EQ(changes, 4) << "at once (the clock is past 2 s), then every 2 s";
  // Without a pause the path would be 7 x 2 = 14 units, so a limit of 10 leaves room for two
  // seconds of standing still.
  EXPECT_GT(travelled, 10.0f) << "seven seconds at 2 a second, less any pauses";
  EXPECT_NEAR(math::magnitude(b.movementDirection), 1, 1e-5f);
}

TEST(BossTest, AStopMoveHoldsItPointSevenSeconds) {
  BossFixture f({20, 0, 0});
  Boss& b = f.boss();
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  b.call("stopMove");
  const Vec3 held = b.transform().position();
  const double began = f.now();
  while (b.lockedmove && f.now() - began < 2) {
    EXPECT_EQ(b.transform().position(), held);
    f.world->runFrames(1);
  }
  EXPECT_NEAR(f.now() - began, 0.7, 1.0 / 60 + 1e-6);
  f.world->runFrames(2);
  EXPECT_GT(math::distance(b.transform().position(), held), 1e-3f) << "moving again";
}

TEST(BossTest, ATurnBandReversesItsHeadingAndAWallHoldsIt) {
  BossFixture f({20, 0, 0});
  Boss& b = f.boss();
  f.gm().isGamePause = false;
  f.world->runFrames(1);
  const Vec3 heading = b.movementDirection;
  GameObject& band = f.world->createObject("Band");
  band.setTag(std::string(tags::turn180));
  // Placed over the boss, the band meets it in the next frame, with no need to wait for it to walk
  // there.
  band.transform().setPosition(b.transform().position() + Vec3{0, 1, 0});
  auto& bandBox = band.addComponent<BoxCollider>(Vec3{1, 1, 1});
  bandBox.setTrigger(true);
  bandBox.setLayer(layers::world);
  bandBox.setDetectMask(layers::turnBandMask);
  f.world->runFrames(1);
  // The old heading has length 1, so -2 means that the new direction points backwards along it
  // with twice the length, where a plain reversal would give -1.
  EXPECT_NEAR(glm::dot(b.movementDirection, heading), -2, 1e-4f) << "turned once, not once per collider";
  EXPECT_NEAR(b.latestDirectionChangeTime, f.now(), 1e-3) << "the turn counts as a heading change";

  // A solid block straight ahead: the boss walks into it and stops there.
  band.setActive(false);
  b.transform().setRotation(math::euler(0, 90, 0));
  b.movementPerSecond = {1, 0, 0};
  // The heading is set by hand to +x, and this long interval keeps a timed change from turning the
  // boss aside during the 3 s walk.
  b.directionChangeTime = 1000;
  GameObject& wall = f.world->createObject("Block");
  wall.transform().setPosition(b.transform().position() + Vec3{4, 5, 0});
  wall.addComponent<BoxCollider>(Vec3{2, 10, 10}).setLayer(layers::world);
  f.world->runFor(3);
  // The block is 2 wide and centred 4 ahead, so its near face is 3 ahead. The body is 1.8 across,
  // so the boss's centre stops 0.9 short of that: 20 + 3 - 0.9 = 22.1, with a little slack.
  EXPECT_LT(b.transform().position().x, 20 + 3 - 0.9f + 1e-2f) << "its body stops at the block's face";
}

// ---- the plain twins ----

TEST(BossTest, OnABossLevelEveryWeaponCarriesAPlainTwinAndAReplacedCharacterToo) {
  BossFixture f({20, 0, 0}, 0, {rivalAt({-10, 0, 0}), rivalAt({10, 0, 10}, 0, 3)});
  // Finds the twin by its name among the weapon's direct children, and gives null when there is
  // none.
  auto twinOf = [](const GameObject& weapon) -> GameObject* {
    for (GameObject* c : weapon.children())
      if (c->name() == "PlainHitBox") return c;
    return nullptr;
  };
  for (int i = 0; i < 2; ++i) {
    GameObject* twin = twinOf(*f.rival(i).HitboxDame);
    ASSERT_NE(twin, nullptr) << "rival " << i;
    EXPECT_EQ(twin->tag(), "EnemyHitBox");
    const BoxCollider* twinBox = twin->getComponent<BoxCollider>();
    const BoxCollider* bladeBox = f.rival(i).HitboxDame->getComponent<BoxCollider>();
    ASSERT_TRUE(twinBox && bladeBox) << "rival " << i;
    EXPECT_EQ(twinBox->size(), bladeBox->size());
    // The twin is a child of the weapon, so showing or hiding the weapon does the same to the twin
    // without code of its own.
    EXPECT_FALSE(twin->activeInHierarchy()) << "live only with the weapon";
    f.rival(i).ActiveHitBoxAttack();
    EXPECT_TRUE(twin->activeInHierarchy());
  }
  GameObject* first = twinOf(*f.pm().HitBox);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "PlayerHitBox");
  EXPECT_EQ(f.pm().HitBox->children().size(), 1u) << "one twin, however many frames";

  // A role offer swaps the character: the old one goes, the offered one comes.
  const ObjectRef before = f.pm().gameObject();
  f.world->destroy(f.pm().gameObject());
  ASSERT_NE(f.world->instantiate("CaptainCharacter0", f.gm().PlayerInitiate.get()), nullptr);
  ASSERT_EQ(before.get(), nullptr);
  // The offered character gets its twin while the world runs, so a frame has to pass before
  // looking for it.
  f.world->runFrames(1);
  GameObject* next = twinOf(*f.pm().HitBox);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->tag(), "PlayerHitBox");
}

TEST(BossTest, WithoutABossNoWeaponHasATwin) {
  test::RivalFixture f({rivalAt({20, 0, 0})});
  // A few frames give a twin the time to appear, so that finding none means something.
  f.world->runFrames(3);
  EXPECT_TRUE(f.rival(0).HitboxDame->children().empty());
  EXPECT_TRUE(f.pm().HitBox->children().empty());
  EXPECT_TRUE(f.world->componentsOfClass(Boss::kClassName).empty());
}

}  // namespace
}  // namespace bf
