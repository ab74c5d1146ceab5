/*
 * Builds the boss from its template in a bare test world and checks how its colliders, layers,
 * hammer, sight and animator are wired, then builds a small level and checks where the boss is
 * put. Each test makes a world of its own, and the two template tests register the template before
 * they instantiate it by name. No test runs a frame, so what is checked is the state right after
 * building.
 */
#include "content/boss_template.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/boss.h"
#include "actors/boss_sight.h"
#include "actors/weapon_hit_box.h"
#include "base/layers.h"
#include "base/tags.h"
#include "content/level_builder.h"
#include "content/level_layout.h"
#include "content/rival_template.h"
#include "platform/animation.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "support/test_world.h"

namespace bf {
namespace {

TEST(BossTemplate, AGiantOnAKinematicWalkerWhoseBodyBoxAloneHearsHitBoxes) {
  auto world = test::makeWorld();
  registerBossTemplate(*world);
  registerBossTemplate(*world);  // a second call changes nothing
  GameObject* root = world->instantiate(kBossTemplate);
  ASSERT_NE(root, nullptr);
  Boss& b = test::componentOf<Boss>(*root);
  EXPECT_EQ(root->tag(), "Boss");
  EXPECT_GT(root->transform().localScale().x, kRivalScale) << "bigger than any fighter comes in";
  ASSERT_NE(b.rb.get(), nullptr);
  EXPECT_TRUE(b.rb->isKinematic()) << "it shifts itself; no velocity moves it";
  EXPECT_TRUE(b.rb->confined());

  // The walker is the body's solid (the body takes its layers from it) and no
  // hit box or sight pairs with it: a blade meets the boss once, at its box.
  const auto* walker = root->getComponent<CapsuleCollider>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FALSE(walker->isTrigger());
  EXPECT_EQ(walker->layer(), layers::bossBody);
  // The result is zero only when all three bits are missing from the walker's mask; a single one
  // left in, such as the sight's, fails.
  EXPECT_EQ(walker->detectMask() & (layerBit(layers::hitBox) | layerBit(layers::sight) | layerBit(layers::world)), 0u);
  // Compared by address, not by settings: the script has to hold the very box on the root, or it
  // would work on a collider that no blade meets.
  ASSERT_EQ(b.boxcollider.get(), root->getComponent<BoxCollider>());
  EXPECT_TRUE(b.boxcollider->isTrigger());
  EXPECT_EQ(b.boxcollider->layer(), layers::fighterBody);
  EXPECT_NE(b.boxcollider->detectMask() & layerBit(layers::plainHitBox), 0u) << "the plain twins reach it";

  GameObject* hammer = b.HitboxDame.get();
  ASSERT_NE(hammer, nullptr);
  EXPECT_EQ(hammer->parent(), root) << "its victims credit the boss";
  const auto* kind = hammer->getComponent<WeaponHitBox>();
  ASSERT_NE(kind, nullptr);
  EXPECT_FALSE(kind->kind.players);
  // The tag is derived from the kind, not spelt out, so tag and weapon have to change together;
  // changing just one of them fails here.
  EXPECT_EQ(hammer->tag(), hitBoxTag(kind->kind));
  ASSERT_NE(b.HitboxSight.get(), nullptr);
  // The sight must point back at this very boss. With several in a level, a reference to another
  // one would hand it what this sight finds.
  EXPECT_EQ(test::componentOf<BossSight>(*b.HitboxSight).enemymovementscript.get(), &b);
  EXPECT_NE(root->getComponent<OffScreenIndicator>(), nullptr);
  EXPECT_NE(b.hitSound, nullptr);
  EXPECT_NE(b.Weapon.get(), nullptr);
}

// Clips name their operations by string, which the compiler can't check. Looking each name up in
// the class info finds a misspelt event without having to play the clip up to it.
TEST(BossTemplate, ItsClipsCallOnlyItsOperationsAndNothingLeavesTheDeathState) {
  auto world = test::makeWorld();
  registerBossTemplate(*world);
  GameObject* root = world->instantiate(kBossTemplate);
  ASSERT_NE(root, nullptr);
  const Boss& b = test::componentOf<Boss>(*root);
  const AnimatorController& c = test::componentOf<Animator>(*root).controller();
  bool deathState = false;
  for (const AnimatorStateInfo& s : c.states) {
    deathState = deathState || s.name == b.DieAnimString;
    for (const AnimationEvent& e : s.clip.events)
      EXPECT_NE(b.classInfo().findOperation(e.operation), nullptr) << s.name << ": " << e.operation;
  }
  EXPECT_TRUE(deathState) << b.DieAnimString;
  for (const AnimatorTransition& t : c.transitions) {
    EXPECT_NE(t.from, b.DieAnimString) << "to " << t.to;
    EXPECT_FALSE(t.from.empty()) << "a transition from any state would pull the dead up";
  }
  // The attack clip lasts the hold the swing keeps it still.
  for (const AnimatorStateInfo& s : c.states)
    if (s.name == "Attack") {
      EXPECT_DOUBLE_EQ(s.clip.length, Boss::kAttackSeconds);
    }
}

TEST(LevelBuilder, ABossStandsAmongTheOpponentsWhereTheLayoutSaysFacingItsWay) {
  auto world = test::makeWorld();
  LevelLayout layout;
  layout.level = 5;
  layout.position = {100, 0, -50};
  layout.floorSize = {20, 20};
  layout.opponents = {{{-2, 0, -3}, 90, 2, 7}};
  layout.boss = LayoutBoss{{3, 0, 4}, 180};
  GameObject& root = buildLevel(*world, layout);
  GameObject* enemies = root.transform().find("Enemies") ? &root.transform().find("Enemies")->gameObject() : nullptr;
  ASSERT_NE(enemies, nullptr);
  ASSERT_EQ(enemies->children().size(), 2u) << "the boss is one opponent";
  // The boss is taken as the last child, so this relies on the builder adding it after the
  // layout's one rival.
  GameObject& boss = *enemies->children().back();
  EXPECT_NE(boss.getComponent<Boss>(), nullptr);
  // Layout places are relative to the level's own: 100 + 3 gives x 103 and -50 + 4 gives z -46.
  EXPECT_LT(glm::length(boss.transform().position() - Vec3{103, 0, -46}), 1e-4f);
  // Half a turn about the vertical takes forward from +z to -z. The sine of that angle isn't
  // exactly zero in floats, hence a tolerance instead of equality.
  EXPECT_LT(glm::length(boss.transform().forward() - Vec3{0, 0, -1}), 1e-4f);
}

}  // namespace
}  // namespace bf
