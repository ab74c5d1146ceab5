/*
 * Runs a rival fighter, leaving its walking to the roaming helpers and turning trigger contacts
 * into an about-turn or a death. Two flags gate this: lockedmove holds the rival through a pause,
 * a swing or death, and isThisObjectDie ends updates and contacts. A weapon's contact becomes a
 * Kill through makeKill and reaches LevelRules inside dieByEnemy or dieByPlayer. The pause and
 * swing coroutines release lockedmove when they finish, so both deaths stop them before locking
 * the body.
 */
#include "actors/enemy_movement.h"

#include <cassert>

#include "actors/death_pose.h"
#include "actors/kill_maker.h"
#include "actors/fighter_roaming.h"
#include "actors/shared_effects.h"
#include "actors/weapon_hit_box.h"
#include "base/anim_names.h"
#include "base/level_rules.h"
#include "base/tags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void EnemyMovement::reflect(ClassBuilder<EnemyMovement>& b) {
  b.field("latestDirectionChangeTime", &EnemyMovement::latestDirectionChangeTime)
      .field("directionChangeTime", &EnemyMovement::directionChangeTime)
      .field("characterVelocity", &EnemyMovement::characterVelocity)
      .field("rotationSpeed", &EnemyMovement::rotationSpeed)
      .field("lockedmove", &EnemyMovement::lockedmove)
      .field("isThisObjectDie", &EnemyMovement::isThisObjectDie)
      .field("DieAnimString", &EnemyMovement::DieAnimString)
      .field("numberOfKill", &EnemyMovement::numberOfKill)
      .field("dieSlim", &EnemyMovement::dieSlim)
      .field("GhostState", &EnemyMovement::GhostState)
      .field("FirstStart", &EnemyMovement::FirstStart)
      .field("isAmong", &EnemyMovement::isAmong)
      .field("movementDirection", &EnemyMovement::movementDirection)
      .field("scaleChange", &EnemyMovement::scaleChange)
      .op("calcuateNewMovementVector", &EnemyMovement::calcuateNewMovementVector)
      .op("DoAttack", &EnemyMovement::DoAttack)
      .op("DoTurn180", &EnemyMovement::DoTurn180)
      .op("GhostStateTimeOff", &EnemyMovement::GhostStateTimeOff)
      .op("stopMove", &EnemyMovement::stopMove)
      .op("waitForAnimFinsih", &EnemyMovement::waitForAnimFinsih)
      .op("ImSoMadDisableHitBox", &EnemyMovement::ImSoMadDisableHitBox)
      .op("ActiveHitBoxAttack", &EnemyMovement::ActiveHitBoxAttack)
      .op("DisableHitBoxAttack", &EnemyMovement::DisableHitBoxAttack)
      .op("AciveWeapon", &EnemyMovement::AciveWeapon)
      .op("DisableWeapon", &EnemyMovement::DisableWeapon)
      .op("stopallC", &EnemyMovement::stopallC)
      .op("DieByEnemy", &EnemyMovement::DieByEnemy)
      .op("DieByPlayer", &EnemyMovement::DieByPlayer)
      .op("VerticleDie", &EnemyMovement::VerticleDie)
      .op("HorizontalDie", &EnemyMovement::HorizontalDie)
      .op("CaptainDie", &EnemyMovement::CaptainDie)
      .op("GunnerDie", &EnemyMovement::GunnerDie)
      .op("HunterDie", &EnemyMovement::HunterDie)
      .op("SlimDie", &EnemyMovement::SlimDie);
}

// ---- set-up and roaming ----

void EnemyMovement::start() {
  if (!Weapons.empty()) {
    // Both ends are included, so three weapons draw 0, 1 or 2; an empty list would ask for 0 to -1
    // and is skipped. This draw precedes the heading's two in the random stream.
    const int r = world().random().intInclusive(0, static_cast<int>(Weapons.size()) - 1);
    show(Weapons[static_cast<std::size_t>(r)], true);
  }
  show(Weapon, false);
  roaming::setUp(*this);
}

void EnemyMovement::calcuateNewMovementVector() {
  roaming::drawHeading(*this);
}

void EnemyMovement::update() {
  LevelRules* rules = LevelRules::of(world());
  if (isThisObjectDie || lockedmove) return;
  if (roaming::holdWhilePaused(*this, rules && rules->gamePaused())) return;
  // Runs on the first unpaused frame rather than in start, so a pause at the outset does not use
  // up the four seconds of GhostState.
  if (FirstStart) {
    FirstStart = false;
    if (VongBaoVe) TempVongBaoVe = world().instantiate(*VongBaoVe, &gameObject());
    GhostState = true;
    invoke("GhostStateTimeOff", kGhostSeconds);
  }
  show(HitboxSight, true);
  roaming::walk(*this, kPauseOneIn);
}

Routine EnemyMovement::stopMove() {
  if (Animator* a = anim.get()) a->setTrigger(anim::idle);
  // While this is set, update returns early and DoAttack refuses, so no heading is drawn and no
  // swing starts for 0.8 seconds.
  lockedmove = true;
  roaming::setKinematic(rb, true);
  co_await waitSeconds(kPauseSeconds);
  lockedmove = false;
  roaming::setKinematic(rb, false);
}

void EnemyMovement::DoAttack() {
  // The lock also covers a swing in progress and a corpse, since both deaths leave it set.
  if (lockedmove) return;
  if (hitSound)
    if (AudioSource* sfx = shared_effects::sfxSource(world())) sfx->playOneShot(*hitSound, kHitVolume);
  startRoutine(waitForAnimFinsih());
}

Routine EnemyMovement::waitForAnimFinsih() {
  if (Animator* a = anim.get()) {
    a->setFloat(anim::speedF, 0);
    a->setTrigger(anim::attack);
  }
  lockedmove = true;
  roaming::setVelocity(rb, {0, 0, 0});
  roaming::setKinematic(rb, true);
  co_await waitSeconds(kAttackSeconds);
  lockedmove = false;
  roaming::setKinematic(rb, false);
}

void EnemyMovement::DoTurn180() {
  // Restarts the wait in chooseHeading; otherwise a random heading already due could replace the
  // reversal on the next frame.
  latestDirectionChangeTime = static_cast<float>(time().gameTime);
  // Only the direction of these is ever used: the heading is reversed.
  movementDirection *= -2.0f;
  // At velocity 2, a heading of (0.6, 0, 0.8) has become (-1.2, 0, -1.6) and gives (-2.4, 0,
  // -3.2). The push below is built from forward() instead, so the speed stays 2.
  movementPerSecond = movementDirection * characterVelocity;
  if (Animator* a = anim.get()) a->setFloat(anim::speedF, 2);
  roaming::setVelocity(rb, transform().forward() * characterVelocity);
  // Only one frame's share of the turn: at 0.02 seconds and rotationSpeed 2 the slerp covers 0.04
  // of it, and walk carries on in later frames.
  roaming::turnTowardHeading(*this);
}

void EnemyMovement::GhostStateTimeOff() {
  GhostState = false;
  show(TempVongBaoVe, false);
}

// ---- animation events ----

// A corpse swings no weapon: an attack cut short by death still has its events to come.
void EnemyMovement::ActiveHitBoxAttack() {
  if (!isThisObjectDie) show(HitboxDame, true);
}
void EnemyMovement::DisableHitBoxAttack() { show(HitboxDame, false); }
void EnemyMovement::AciveWeapon() {
  if (!isThisObjectDie) show(Weapon, true);
}
void EnemyMovement::DisableWeapon() { show(Weapon, false); }
void EnemyMovement::stopallC() { stopAllRoutines(); }

// ---- contacts ----

void EnemyMovement::onTriggerEnter(Collider& other) {
  // A dead rival is past every contact: a second blade must not lower the count
  // again nor feed a second killer.
  if (GhostState || isThisObjectDie) return;
  GameObject& o = other.gameObject();
  if (const WeaponHitBox* hit = o.getComponent<WeaponHitBox>()) {
    LevelRules* rules = LevelRules::of(world());
    // numberOfKill starts at 1 and grows through takeKillWeight, so a rival that took over weights
    // of 1 and 2 dies with 4. A box with no valid owner still yields a Kill, only without a
    // killer, so the rival dies all the same.
    const std::optional<Kill> kill =
        makeKill({gameObject(), numberOfKill, scaleChange, false}, *hit, rules && rules->playerIsMonster());
    if (!kill) return;
    if (kill->byPlayer) killedByPlayer(*kill, o);
    else killedByEnemy(*kill);
  } else if (o.compareTag(tags::turn180)) {
    DoTurn180();
  }
}

void EnemyMovement::killedByEnemy(const Kill& kill) {
  if (kill.death) showDeath(*kill.death);
  dieByEnemy(kill);
}

void EnemyMovement::killedByPlayer(const Kill& kill, GameObject& hitBox) {
  // A thrown trap has no parent, so this can be null; its death is Hunter, which needs no holder.
  GameObject* holder = hitBox.parent();
  // Goes before showDeath because it plays DieAnimString on the same animator that the pose is
  // handed afterwards.
  dieByPlayer(kill);
  assert(kill.death && "the player's kills always show a pose");
  const Death death = *kill.death;
  if (death == Death::Vertical) {
    if (GameObject* d = VerDie.get(); d && holder) d->transform().lookAt(holder->transform().position());
  } else if (death == Death::Gunner) {
    if (GameObject* d = GunDie.get(); d && holder) d->transform().lookAt(holder->transform().position());
  } else if (death == Death::Slime) {
    if (holder) transform().lookAt(holder->transform().position());
  } else if (death == Death::Hunter) {
    // The hunter's shot and the trap blow the rival apart.
    if (GameObject* fx = shared_effects::take(world(), "ObjectPool2")) {
      fx->transform().setPosition(transform().position());
      fx->setActive(true);
    }
  }
  showDeath(death);
}

// ---- deaths ----

Kill EnemyMovement::uncredited(bool byPlayer) {
  Kill k;
  k.victim = &gameObject();
  k.weight = numberOfKill;
  k.growthPerWeight = scaleChange;
  k.byPlayer = byPlayer;
  return k;
}

// Call one of these once per rival, as each call hands the rules another kill. No pose is shown;
// that is left to VerticleDie and the like.
void EnemyMovement::DieByEnemy() { dieByEnemy(uncredited(false)); }
void EnemyMovement::DieByPlayer() { dieByPlayer(uncredited(true)); }

void EnemyMovement::dieByEnemy(const Kill& kill) {
  show(HitboxDame, false);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  // Must come before the lock below: a pause or swing still waiting would later clear lockedmove
  // and make the body dynamic again, leaving the corpse free to be pushed and to swing.
  stopAllRoutines();
  show(HitboxDame, false);
  show(HitboxSight, false);
  show(Weapon, false);
  roaming::setKinematic(rb, true);
  lockedmove = true;
  // No kill for the player: only the count falls.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(kill);
  roaming::hideMarker(*this);
  isThisObjectDie = true;
  roaming::bloodBurst(*this);
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

void EnemyMovement::dieByPlayer(const Kill& kill) {
  if (Animator* a = anim.get()) a->play(DieAnimString);
  show(HitboxDame, false);
  stopAllRoutines();
  show(HitboxSight, false);
  show(HitboxDame, false);
  show(Weapon, false);
  roaming::setKinematic(rb, true);
  lockedmove = true;
  // The player's speed and kill weight, then the count and the streak.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(kill);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  roaming::hideMarker(*this);
  isThisObjectDie = true;
  roaming::bloodBurst(*this);
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

// Switches the box off again 0.1 seconds after death, in case it was turned on in between. Each
// death starts this after stopAllRoutines, which would otherwise cancel it.
Routine EnemyMovement::ImSoMadDisableHitBox() {
  co_await waitSeconds(kLateHitBoxOff);
  show(HitboxDame, false);
  isThisObjectDie = true;
}

void EnemyMovement::showDeath(Death death) {
  // The handles keep this order, which differs from their declaration order in the class; they
  // share one type, so a swap would still compile.
  showDeathPose(death, {MainChar, VerDie, HorDie, FlatDie, GunDie, ExploseDie}, anim.get(), dieSlim);
}

// These six only show a pose: no kill is applied and isThisObjectDie stays as it was.
void EnemyMovement::VerticleDie() { showDeath(Death::Vertical); }
void EnemyMovement::HorizontalDie() { showDeath(Death::Horizontal); }
void EnemyMovement::CaptainDie() { showDeath(Death::Captain); }
void EnemyMovement::GunnerDie() { showDeath(Death::Gunner); }
void EnemyMovement::HunterDie() { showDeath(Death::Hunter); }
void EnemyMovement::SlimDie() { showDeath(Death::Slime); }

}  // namespace bf
