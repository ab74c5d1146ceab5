/*
 * Instantiates each slime monster template by name and checks the object tree that comes back: its
 * components, the references MonsterMovement holds to its children, and the timing of its attack
 * clip. The first test runs once per kind, and a separate plain test compares colours across
 * kinds. No frame is run, so every reference checked here must already be in place when
 * instantiate returns. ASSERT guards each pointer before it is followed, since a failed ASSERT
 * leaves the test while a failed EXPECT carries on.
 */
#include "content/monster_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "actors/monster_movement.h"
#include "actors/monster_sight.h"
#include "actors/weapon_hit_box.h"
#include "base/layers.h"
#include "base/tags.h"
#include "platform/animation.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "support/test_world.h"

namespace bf {
namespace {

// The parameter is the monster's kind, counted from 1, which also ends the template's name: kind 2
// is "SlimeMonster2".
class MonsterTemplates : public ::testing::TestWithParam<int> {};

TEST_P(MonsterTemplates, CarryTheirSlimeBoxRingPoolMarkerAndABiteWhoseEventsFallAroundTheHold) {
  const int kind = GetParam();
  auto world = test::makeWorld();
  // Registration has to come first, because instantiate finds the template by its name in this
  // world.
  registerMonsterTemplates(*world);
  const std::string name = "SlimeMonster" + std::to_string(kind);
  ASSERT_EQ(monsterTemplateName(kind), name);
  GameObject* root = world->instantiate(name);
  ASSERT_NE(root, nullptr);
  auto* mm = root->getComponent<MonsterMovement>();
  ASSERT_NE(mm, nullptr);

  EXPECT_EQ(root->tag(), tags::monster);
  EXPECT_EQ(root->transform().localScale(), Vec3(kMonsterScale));
  // Compares addresses, so the script must hold this instance's own body; one belonging to another
  // copy would fail even with equal settings.
  ASSERT_EQ(mm->rb.get(), root->getComponent<RigidBody>());
  EXPECT_FALSE(mm->rb->isKinematic()) << "it is moved by velocity";
  EXPECT_TRUE(mm->rb->freezeRotation());
  ASSERT_EQ(mm->boxcollider.get(), root->getComponent<BoxCollider>());
  EXPECT_FALSE(mm->boxcollider->isTrigger());
  EXPECT_EQ(mm->boxcollider->layer(), layers::fighterBody);
  EXPECT_NE(mm->boxcollider->detectMask() & layerBit(layers::hitBox), 0u) << "blades reach the body";
  const auto* marker = root->getComponent<OffScreenIndicator>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->color, monsterColor(kind)) << "its arrow in its own colour";
  EXPECT_NE(mm->hitSound, nullptr);

  // The slime box sits directly under the root, so its parent is the killer credited.
  GameObject* slime = mm->HitboxDame.get();
  ASSERT_NE(slime, nullptr);
  EXPECT_EQ(slime->parent(), root);
  EXPECT_EQ(slime->tag(), tags::monsterSlim);
  ASSERT_NE(slime->getComponent<WeaponHitBox>(), nullptr);
  EXPECT_EQ(slime->getComponent<WeaponHitBox>()->kind, (HitKind{Weapon::Slime, false}));
  auto* slimeBox = slime->getComponent<BoxCollider>();
  ASSERT_NE(slimeBox, nullptr);
  EXPECT_TRUE(slimeBox->isTrigger());
  EXPECT_EQ(slimeBox->layer(), layers::hitBox);
  EXPECT_GT(slime->transform().localPosition().z, 0) << "in front";

  GameObject* sight = mm->HitboxSight.get();
  ASSERT_NE(sight, nullptr);
  const MonsterSight* ms = sight->getComponent<MonsterSight>();
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(ms->monstermovementscript.get(), mm);
  ASSERT_NE(sight->getComponent<SphereCollider>(), nullptr);
  EXPECT_EQ(sight->getComponent<SphereCollider>()->layer(), layers::sight);
  EXPECT_GT(sight->transform().localPosition().z, 0) << "in front";

  for (const ObjectRef* o : {&mm->VongBaoVe, &mm->Blood}) {
    ASSERT_NE(o->get(), nullptr);
    EXPECT_EQ((*o)->parent(), root) << (*o)->name() << ": a child of the monster, not a template";
    EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
    EXPECT_NE((*o)->getComponent<MeshRenderer>(), nullptr) << (*o)->name();
  }
  EXPECT_EQ(mm->VongBaoVe->name(), "VongBaoVe");

  // A blob of its colour, not a fighter: no weapon, no death models.
  GameObject* model = nullptr;
  // Looks at direct children only, and the last one named "Model" wins.
  for (GameObject* c : root->children())
    if (c->name() == "Model") model = c;
  ASSERT_NE(model, nullptr);
  int coloured = 0;
  for (const MeshRenderer* r : model->getComponentsInChildren<MeshRenderer>(true)) {
    EXPECT_NE(r->mesh, "capsule") << "a slime has no fighter's body";
    // The && is worked out before the +=, so a renderer adds 1 only when it is a sphere and has
    // this kind's colour; spheres of other colours add 0.
    coloured += r->mesh == "sphere" && r->material().color == monsterColor(kind);
  }
  EXPECT_EQ(coloured, 1) << "one rounded body of its own colour";

  // The animator: its states, and the bite's events by name: the box inside
  // the 0.7 s hold, the stop of every routine more than a frame after it.
  ASSERT_EQ(mm->anim.get(), root->getComponent<Animator>());
  const AnimatorController& c = mm->anim->controller();
  // Returns a pointer into the controller's own list, or nullptr when no state has that name.
  auto state = [&c](const std::string& n) -> const AnimatorStateInfo* {
    for (const auto& s : c.states)
      if (s.name == n) return &s;
    return nullptr;
  };
  for (const std::string& n : {std::string("Idle"), std::string("Run"), std::string("Attack"), mm->DieAnimString})
    EXPECT_NE(state(n), nullptr) << n;
  EXPECT_EQ(mm->DieAnimString, kMonsterDieState);
  const AnimatorStateInfo* attack = state("Attack");
  ASSERT_NE(attack, nullptr);
  // A missing event keeps -1 and fails a comparison below. With all three found and exactly three
  // events in the clip, none can be doubled.
  double on = -1, off = -1, stop = -1;
  for (const AnimationEvent& e : attack->clip.events) {
    // Events name their operations by string, so renaming one on the script without changing the
    // clip shows up here.
    EXPECT_NE(mm->classInfo().findOperation(e.operation), nullptr) << e.operation;
    if (e.operation == "ActiveHitBoxAttack") on = e.time;
    if (e.operation == "DisableHitBoxAttack") off = e.time;
    if (e.operation == "stopallC") stop = e.time;
  }
  EXPECT_EQ(attack->clip.events.size(), 3u);
  EXPECT_GT(on, 0);
  EXPECT_LT(on, off);
  EXPECT_LT(off, MonsterMovement::kAttackSeconds);
  // With the 0.7 s hold the stop must come after 0.8 s: 0.75 fails, 0.85 passes.
  EXPECT_GT(stop, MonsterMovement::kAttackSeconds + 0.1) << "past the longest frame after the hold";
  EXPECT_LE(stop, attack->clip.length);
}

// Range leaves out its end, hence the + 1 to take in the last kind.
INSTANTIATE_TEST_SUITE_P(Kinds, MonsterTemplates, ::testing::Range(1, kMonsterKinds + 1));

TEST(MonsterTemplates, EachKindHasItsOwnColour) {
  std::set<std::tuple<float, float, float>> seen;
  for (int kind = 1; kind <= kMonsterKinds; ++kind) {
    const Color c = monsterColor(kind);
    // insert reports false for a colour already in the set. Alpha is left out, so two kinds
    // differing only in alpha count as the same.
    EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second) << kind;
  }
}

}  // namespace
}  // namespace bf
