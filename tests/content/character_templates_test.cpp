/*
 * Instantiates player characters from their templates and checks that each has the parts, tags and
 * animator states its controller relies on, then that a grown character's swing still meets a
 * rival of template size. The first two tests are tables of expected values fed to checkCharacter,
 * which builds one character, inspects it without running a frame and destroys it. The third does
 * run frames, because it reads overlaps that the physics has to work out first.
 */
#include "content/character_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/enemy_movement.h"
#include "actors/player_movement.h"
#include "actors/weapon_hit_box.h"
#include "base/roles.h"
#include "content/rival_template.h"
#include "platform/animation.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

// One row for each weapon list. `list` goes to characterTemplateName together with an index,
// `weapons` is the exact size PlayerWeapon must have, and the last two fields have to agree, as
// they give the same weapon once as a tag and once as a kind.
struct ListCase {
  const char* list;
  int role;
  int weapons;
  const char* hitBoxTag;
  Weapon hitBoxWeapon;
};

bool hasState(const AnimatorController& c, const std::string& name) {
  for (const auto& s : c.states)
    if (s.name == name) return true;
  return false;
}

// What every player character must carry for the controller to work.
void checkCharacter(World& w, const std::string& name, int role, int weapons, const std::string& hitBoxTag,
                    Weapon hitBoxWeapon) {
  SCOPED_TRACE(name);
  GameObject* c = w.instantiate(name);
  // A failed ASSERT leaves just this function, so the caller's loop goes on to the next character.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tag(), "Player");
  auto* pm = c->getComponent<PlayerMovement>();
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->roleNumber, role);
  EXPECT_EQ(static_cast<int>(pm->PlayerWeapon.size()), weapons);
  ASSERT_TRUE(pm->HitBox);
  EXPECT_EQ(pm->HitBox->tag(), hitBoxTag);
  // The kind a struck rival reads: the player's, of the tag's weapon.
  const auto* kind = pm->HitBox->getComponent<WeaponHitBox>();
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->kind, (HitKind{hitBoxWeapon, true}));
  // Two levels under the root: whoever it kills grows the character's body.
  EXPECT_EQ(pm->HitBox->parent()->parent(), c);
  EXPECT_TRUE(test::componentOf<BoxCollider>(*pm->HitBox).isTrigger());
  EXPECT_GE(pm->Died.size(), 2u);
  EXPECT_TRUE(pm->HitSFX);
  EXPECT_TRUE(pm->MainChar && pm->Weapon && pm->Sight && pm->FootStep && pm->FootFX && pm->HitFx);
  EXPECT_TRUE(test::componentOf<RigidBody>(*c).isKinematic());
  EXPECT_NE(c->getComponent<CapsuleCollider>(), nullptr);
  // Being set must equal not being a monster, for each of the five references: a monster role
  // needs all five empty and any other role all five set, so one stray or missing reference fails.
  const bool monster = roles::isMonster(role);
  for (const ObjectRef* d : {&pm->VerDie, &pm->HorDie, &pm->GunDie, &pm->FlatDie, &pm->ExploseDie})
    EXPECT_EQ(static_cast<bool>(*d), !monster);
  const AnimatorController& ctrl = test::componentOf<Animator>(*c).controller();
  for (const char* state : {"Idle", "Attack", "victory_2", "dieSlim"}) EXPECT_TRUE(hasState(ctrl, state)) << state;
  // The name comes from the character itself, so a template that picks another death also needs a
  // state of that name in its controller.
  EXPECT_TRUE(hasState(ctrl, pm->DieAnimString)) << pm->DieAnimString;
  // The attack clip shows the weapon, switches the hit box on and then off, in that order.
  for (const auto& s : ctrl.states)
    if (s.name == "Attack") {
      EXPECT_EQ(s.speedParameter, "AtkSpeed");
      // -1 marks an event that was not found. The chain of comparisons below then fails without a
      // check of its own: `shown` breaks the bound at 0, and each of the others has to exceed the
      // one before it. If an event is listed twice, the later entry in the list counts.
      double on = -1, off = -1, shown = -1, hidden = -1;
      for (const auto& e : s.clip.events) {
        if (e.operation == "ActiveHitBoxAttack") on = e.time;
        if (e.operation == "DisableHitBoxAttack") off = e.time;
        if (e.operation == "AciveWeapon") shown = e.time;
        if (e.operation == "DisableWeapon") hidden = e.time;
      }
      // For example, shown 0.1, on 0.2, off 0.4 and hidden 0.5 pass if the clip is longer than
      // 0.5. Equal times fail, so the hit box is never on while the weapon is hidden.
      EXPECT_TRUE(0 <= shown && shown < on && on < off && off < hidden && hidden < s.clip.length);
    }
  w.destroy(*c);
}

// The index takes the values 0, 7, 14, 21 and 28, so five characters are built from each of the
// six lists, thirty in all.
TEST(CharacterTemplates, EveryFighterCarriesItsRoleWeaponsHitBoxAndClips) {
  test::GameFixture f;
  const ListCase lists[] = {{"SwordCharacter", 1, 17, "PlayerHitBoxSword", Weapon::Sword},
                            {"AssasinCharacter", 2, 17, "PlayerHitBoxAssasin", Weapon::Assasin},
                            {"HunterCharacter", 3, 14, "PlayerHitBoxHunter", Weapon::Hunter},
                            {"GunCharacter", 4, 14, "PlayerHitBoxGun", Weapon::Gun},
                            {"CaptainCharacter", 5, 17, "PlayerHitBoxCaptain", Weapon::Captain},
                            {"TrapperCharacter", 0, 14, "PlayerHitBoxTrapper", Weapon::Trapper}};
  for (const ListCase& l : lists)
    for (int n = 0; n < 32; n += 7)
      checkCharacter(*f.world, characterTemplateName(l.list, n), l.role, l.weapons, l.hitBoxTag, l.hitBoxWeapon);
}

// The role follows from the place in the array, so its order matters: HuggyChar, at index 2, must
// have role 8. Monsters have no weapons to choose from, hence the 0, and all four share one
// hit-box tag and kind.
TEST(CharacterTemplates, EveryMonsterPlaysItsOwnDeath) {
  test::GameFixture f;
  const char* monsters[] = {"RainbowChar", "BunzoChar", "HuggyChar", "MommyChar"};
  for (int i = 0; i < 4; ++i) checkCharacter(*f.world, monsters[i], 6 + i, 0, "MonsterSlimPlayer", Weapon::Slime);
}

// Kills grow a character without bound, and the smallest opponent stays a
// rival at its template's size: however big the character, its swing must
// still reach down to that rival's body standing in front of it.
TEST(CharacterTemplates, AGrownCharactersHitBoxStillMeetsAnUngrownRivalInFront) {
  test::GameFixture f;
  World& w = *f.world;
  registerRivalTemplates(w);
  for (const char* name : {"SwordCharacter0", "TrapperCharacter5", "HuggyChar"})
    for (float scale : {1.0f, 10.0f, 30.0f, 100.0f}) {
      SCOPED_TRACE(std::string(name) + " at scale " + std::to_string(scale));
      GameObject* c = w.instantiate(name);
      GameObject* rival = w.instantiate(rivalTemplateName(1, 0));
      ASSERT_TRUE(c && rival);
      // The rival has to stay where it is put until the overlap is read: kinematic, so that
      // gravity and pushes don't move it, and with its script off, so that it doesn't walk away.
      rival->getComponent<RigidBody>()->setKinematic(true);
      rival->getComponent<EnemyMovement>()->setEnabled(false);
      w.runFrame();
      auto* pm = c->getComponent<PlayerMovement>();
      // Set after the first frame, so that nothing done at start-up can overwrite the size under
      // test.
      c->transform().setLocalScale(Vec3(scale));
      // Straight ahead, where the middle of the swing's box is.
      const Vec3 box = pm->HitBox->transform().position();
      // Just the box's z is used. The rival stays at height 0, so a box that rises as the
      // character grows still has to extend down to it.
      rival->transform().setPosition({0, 0, box.z});
      // Switched on by hand in place of the attack clip, and only once the rival is placed; the
      // next frame then finds the overlap.
      pm->HitBox->setActive(true);
      w.runFrame();
      const Collider* body = rival->getComponent<BoxCollider>();
      const auto met = pm->HitBox->getComponent<BoxCollider>()->overlaps();
      EXPECT_NE(std::find(met.begin(), met.end(), body), met.end());
      // Both go, and a frame passes, before the next size is tried, so that the old rival isn't
      // left there to be met.
      w.destroy(*c);
      w.destroy(*rival);
      w.runFrame();
    }
}

}  // namespace
}  // namespace bf
