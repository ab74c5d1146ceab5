/*
 * Registers the enemy templates in a test world, instantiates several skins of each role, and
 * checks the finished object from the root down: body, blade, sight, weapon models, death objects
 * and animator. Each Kind supplies what differs between roles, and the rest must hold for all of
 * them. EnemyMovement is the hub, as most parts are reached through its references. The ASSERT
 * lines come before the reads that depend on them, so a missing part ends the test rather than
 * dereferencing null.
 */
#include "content/rival_template.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/enemy_movement.h"
#include "actors/enemy_sight.h"
#include "actors/rival_info.h"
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

// One role's expected values. The list string is both the prefix of the template's name and the
// name of the test instance.
struct Kind {
  int role;
  const char* list;
  const char* hitBoxTag;
  Weapon weapon;
};

class RivalTemplates : public ::testing::TestWithParam<Kind> {};

TEST_P(RivalTemplates, CarryTheirWeaponsHitBoxDeathsAndAClipWhoseEventsFallInTheAttack) {
  const Kind& k = GetParam();
  auto world = test::makeWorld();
  registerRivalTemplates(*world);
  // One world serves all three skins. For role 1 and skin 17 the name built is "SwordEnemy17",
  // which must equal what rivalTemplateName gives and must also be known to instantiate.
  for (int skin : {0, 17, 31}) {
    const std::string name = std::string(k.list) + std::to_string(skin);
    ASSERT_EQ(rivalTemplateName(k.role, skin), name);
    GameObject* root = world->instantiate(name);
    ASSERT_NE(root, nullptr) << name;
    auto* em = root->getComponent<EnemyMovement>();
    ASSERT_NE(em, nullptr) << name;

    EXPECT_EQ(root->tag(), tags::enemy);
    EXPECT_EQ(root->transform().localScale(), Vec3(kRivalScale));
    EXPECT_EQ(root->getComponent<RivalInfo>()->role, k.role);
    EXPECT_EQ(root->getComponent<RivalInfo>()->skin, skin);
    ASSERT_NE(em->rb.get(), nullptr);
    // Compared by address: a reference to some other object's body would pass the null check above
    // and still move the wrong thing.
    EXPECT_EQ(em->rb.get(), root->getComponent<RigidBody>());
    EXPECT_FALSE(em->rb->isKinematic()) << "it is moved by velocity";
    EXPECT_TRUE(em->rb->freezeRotation());
    ASSERT_EQ(em->boxcollider.get(), root->getComponent<BoxCollider>());
    EXPECT_FALSE(em->boxcollider->isTrigger());
    EXPECT_EQ(em->boxcollider->layer(), layers::fighterBody);
    // Masks hold one bit per layer. This checks the body's side of the pair, and the blade's mask
    // is checked for fighterBody further down, so each collider must name the other's layer.
    EXPECT_NE(em->boxcollider->detectMask() & layerBit(layers::hitBox), 0u) << "blades reach the body";
    EXPECT_NE(root->getComponent<OffScreenIndicator>(), nullptr);
    EXPECT_NE(em->hitSound, nullptr);
    ASSERT_NE(em->VongBaoVe, nullptr);
    EXPECT_NE(em->VongBaoVe->name, "VongBaoVe") << "the player's ring keeps its name to itself";

    // The blade sits directly under the root, so its parent is the killer credited.
    GameObject* blade = em->HitboxDame.get();
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->parent(), root);
    EXPECT_EQ(blade->tag(), k.hitBoxTag);
    const auto* kind = blade->getComponent<WeaponHitBox>();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->kind, (HitKind{k.weapon, false})) << "an enemy's, of the tag's weapon";
    auto* bladeBox = blade->getComponent<BoxCollider>();
    ASSERT_NE(bladeBox, nullptr);
    EXPECT_TRUE(bladeBox->isTrigger());
    EXPECT_EQ(bladeBox->layer(), layers::hitBox);
    EXPECT_NE(bladeBox->detectMask() & layerBit(layers::fighterBody), 0u);
    EXPECT_GT(blade->transform().localPosition().z, 0) << "in front";

    GameObject* sight = em->HitboxSight.get();
    ASSERT_NE(sight, nullptr);
    auto* eyes = sight->getComponent<EnemySight>();
    ASSERT_NE(eyes, nullptr);
    // The link must lead back to this instance's own movement script, since a sight tied to
    // another enemy would report to the wrong one.
    EXPECT_EQ(eyes->enemymovementscript.get(), em);
    auto* sphere = sight->getComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_EQ(sphere->layer(), layers::sight);
    EXPECT_GT(sight->transform().localPosition().z, 0) << "in front";

    ASSERT_FALSE(em->Weapons.empty());
    // Each model is a child of the Weapon object and starts switched off itself, so showing the
    // parent alone reveals none of them.
    for (const ObjectRef& w : em->Weapons) {
      ASSERT_NE(w.get(), nullptr);
      EXPECT_EQ(w->parent(), em->Weapon.get()) << "shown only while the weapon is";
      EXPECT_FALSE(w->activeSelf());
      EXPECT_NE(w->getComponent<MeshRenderer>(), nullptr);
    }
    // The death objects and the blood start hidden, yet each must hold a renderer, or switching it
    // on would show nothing.
    for (const ObjectRef* d : {&em->VerDie, &em->HorDie, &em->GunDie, &em->FlatDie, &em->ExploseDie, &em->Blood}) {
      ASSERT_NE(d->get(), nullptr);
      EXPECT_FALSE((*d)->activeSelf()) << (*d)->name();
      EXPECT_FALSE((*d)->getComponentsInChildren<MeshRenderer>(true).empty()) << (*d)->name() << " must be visible";
    }
    ASSERT_NE(em->MainChar.get(), nullptr);
    EXPECT_NE(em->MainChar->getComponent<MeshRenderer>(), nullptr);

    // The animator: its states, and the attack's events, by name and inside the 0.7 s lock.
    ASSERT_EQ(em->anim.get(), root->getComponent<Animator>());
    const AnimatorController& c = em->anim->controller();
    // Returns a pointer into the controller's own state list, or null when no state has that exact
    // name.
    auto state = [&c](const std::string& n) -> const AnimatorStateInfo* {
      for (const auto& s : c.states)
        if (s.name == n) return &s;
      return nullptr;
    };
    // The two death states are looked up by the strings the component holds, so changing a string
    // without the matching state fails here.
    for (const std::string& n : {std::string("Idle"), std::string("Attack"), em->DieAnimString, em->dieSlim})
      EXPECT_NE(state(n), nullptr) << n;
    const AnimatorStateInfo* attack = state("Attack");
    ASSERT_NE(attack, nullptr);
    // Minus one stands for an event that was not found. Were an operation to occur twice, the
    // later entry in the list would be the one kept.
    double on = -1, off = -1, weaponOn = -1, weaponOff = -1;
    for (const AnimationEvent& e : attack->clip.events) {
      // Events name their operation as text, so a name that EnemyMovement does not register is
      // caught here instead of during an attack.
      EXPECT_NE(em->classInfo().findOperation(e.operation), nullptr) << e.operation;
      EXPECT_GE(e.time, 0);
      EXPECT_LT(e.time * static_cast<double>(attack->speed), EnemyMovement::kAttackSeconds) << e.operation;
      if (e.operation == "ActiveHitBoxAttack") on = e.time;
      if (e.operation == "DisableHitBoxAttack") off = e.time;
      if (e.operation == "AciveWeapon") weaponOn = e.time;
      if (e.operation == "DisableWeapon") weaponOff = e.time;
    }
    // The weapon must be out before the hit box opens and stay out until it has closed. A missing
    // event fails too: without ActiveHitBoxAttack, on stays -1 and weaponOn <= on cannot hold once
    // weaponOn is 0 or more.
    EXPECT_TRUE(0 <= weaponOn && weaponOn <= on && on < off && off <= weaponOff);
    // Removed before the next skin is built, as the world is shared by the loop.
    world->destroy(*root);
  }
}

// The last argument names each instance after its list, giving endings such as "GunEnemy".
// GoogleTest needs these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Roles, RivalTemplates,
                         ::testing::Values(Kind{1, "SwordEnemy", "EnemyHitBoxSword", Weapon::Sword},
                                           Kind{2, "AssasinEnemy", "EnemyHitBoxAssasin", Weapon::Assasin},
                                           Kind{3, "HunterEnemy", "EnemyHitBoxHunter", Weapon::Hunter},
                                           Kind{4, "GunEnemy", "EnemyHitBoxGun", Weapon::Gun},
                                           Kind{5, "CaptainEnemy", "EnemyHitBoxCaptain", Weapon::Captain}),
                         [](const auto& i) { return std::string(i.param.list); });

}  // namespace
}  // namespace bf
