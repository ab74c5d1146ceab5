/*
 * Runs a monster from its first unpaused frame to its death. update passes its gates in order,
 * dead, locked, paused, and only then walks; the first walk also opens a GhostState period in
 * which contacts are ignored. DoAttack locks movement and starts the swing, while animation events
 * switch the hit box on and off. A contact becomes a Kill through makeMonsterKill, and either
 * death path stops the routines, locks the body, hands that Kill to the level's rules and sets
 * isThisObjectDie, which ends walking and further contacts.
 */
#include "actors/monster_movement.h"

#include "actors/kill_maker.h"
#include "actors/fighter_roaming.h"
#include "actors/shared_effects.h"
#include "actors/weapon_hit_box.h"
#include "base/anim_names.h"
#include "base/level_rules.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {

// A reference that resolves to nothing is skipped, so callers need no check of their own.
void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void MonsterMovement::reflect(ClassBuilder<MonsterMovement>& b) {
  // update schedules GhostStateTimeOff by this same string, so renaming that op means changing
  // both places.
  b.field("latestDirectionChangeTime", &MonsterMovement::latestDirectionChangeTime)
      .field("directionChangeTime", &MonsterMovement::directionChangeTime)
      .field("characterVelocity", &MonsterMovement::characterVelocity)
      .field("rotationSpeed", &MonsterMovement::rotationSpeed)
      .field("movementDirection", &MonsterMovement::movementDirection)
      .field("lockedmove", &MonsterMovement::lockedmove)
      .field("isThisObjectDie", &MonsterMovement::isThisObjectDie)
      .field("DieAnimString", &MonsterMovement::DieAnimString)
      .field("scaleChange", &MonsterMovement::scaleChange)
      .field("numberOfKill", &MonsterMovement::numberOfKill)
      .field("GhostState", &MonsterMovement::GhostState)
      .field("FirstStart", &MonsterMovement::FirstStart)
      .op("calcuateNewMovementVector", &MonsterMovement::calcuateNewMovementVector)
      .op("DoAttack", &MonsterMovement::DoAttack)
      .op("GhostStateTimeOff", &MonsterMovement::GhostStateTimeOff)
      .op("stopMove", &MonsterMovement::stopMove)
      .op("waitForAnimFinsih", &MonsterMovement::waitForAnimFinsih)
      .op("ImSoMadDisableHitBox", &MonsterMovement::ImSoMadDisableHitBox)
      .op("ActiveHitBoxAttack", &MonsterMovement::ActiveHitBoxAttack)
      .op("DisableHitBoxAttack", &MonsterMovement::DisableHitBoxAttack)
      .op("stopallC", &MonsterMovement::stopallC)
      .op("DieByEnemy", &MonsterMovement::DieByEnemy)
      .op("DieByPlayer", &MonsterMovement::DieByPlayer);
}

// ---- set-up and roaming ----

void MonsterMovement::start() {
  show(VongBaoVe, false);
  roaming::setUp(*this);
}

void MonsterMovement::calcuateNewMovementVector() {
  roaming::drawHeading(*this);
}

void MonsterMovement::update() {
  if (isThisObjectDie) {
    // Asked every frame: whatever else reached the animator, the corpse lies still.
    if (Animator* a = anim.get()) a->play(DieAnimString);
    return;
  }
  // A swing, a stopMove pause or a death holds this lock.
  if (lockedmove) return;
  LevelRules* rules = LevelRules::of(world());
  if (roaming::holdWhilePaused(*this, rules && rules->gamePaused())) return;
  // Placed after the pause check, so the 4 seconds of GhostState count from the first frame of
  // play and not from a wait in the menu.
  if (FirstStart) {
    FirstStart = false;
    show(VongBaoVe, true);
    GhostState = true;
    invoke("GhostStateTimeOff", kGhostSeconds);
  }
  // Repeated on every walking frame; the returns above keep a dead, locked or paused monster from
  // switching its sight back on.
  show(HitboxSight, true);
  roaming::walk(*this, kPauseOneIn);
}

// Stands idle for 0.8 s, then walks again. If the monster dies during the wait, the routine is
// stopped there, so its closing lines cannot unlock the corpse.
Routine MonsterMovement::stopMove() {
  if (Animator* a = anim.get()) a->setTrigger(anim::idle);
  lockedmove = true;
  roaming::setKinematic(rb, true);
  co_await waitSeconds(kPauseSeconds);
  lockedmove = false;
  roaming::setKinematic(rb, false);
}

void MonsterMovement::DoAttack() {
  // A call that comes during a swing or a pause is dropped, not queued.
  if (lockedmove) return;
  if (hitSound)
    if (AudioSource* sfx = shared_effects::sfxSource(world())) sfx->playOneShot(*hitSound, kHitVolume);
  startRoutine(waitForAnimFinsih());
}

Routine MonsterMovement::waitForAnimFinsih() {
  lockedmove = true;
  roaming::setVelocity(rb, {0, 0, 0});
  roaming::setKinematic(rb, true);
  if (Animator* a = anim.get()) {
    a->setFloat(anim::speedF, 0);
    a->setTrigger(anim::attack);
  }
  // The lock lasts a fixed 0.7 s and does not ask the animator whether the clip has ended, so a
  // clip of another length needs kAttackSeconds changed with it.
  co_await waitSeconds(kAttackSeconds);
  lockedmove = false;
  roaming::setKinematic(rb, false);
}

// Ends the period opened in update: contacts count again from here, and VongBaoVe goes off
// together with the flag.
void MonsterMovement::GhostStateTimeOff() {
  GhostState = false;
  show(VongBaoVe, false);
}

// ---- animation events ----

// A corpse bites nobody: an attack cut short by death still has its events to come.
void MonsterMovement::ActiveHitBoxAttack() {
  if (!isThisObjectDie) show(HitboxDame, true);
}
void MonsterMovement::DisableHitBoxAttack() { show(HitboxDame, false); }
void MonsterMovement::stopallC() { stopAllRoutines(); }

// ---- contacts ----

void MonsterMovement::onTriggerEnter(Collider& other) {
  // A dead monster is past every contact: a second blade must not lower the
  // count again nor feed a second killer.
  if (GhostState || isThisObjectDie) return;
  // Turning bands, traps and other slimes carry no kill for a monster.
  const WeaponHitBox* hit = other.gameObject().getComponent<WeaponHitBox>();
  if (!hit) return;
  // The weight is read at the moment of contact, so it includes what takeKillWeight added: a
  // monster of weight 1 that took over 3 is handed on as 4.
  const std::optional<Kill> kill = makeMonsterKill({gameObject(), numberOfKill, scaleChange, false}, *hit);
  if (!kill) return;
  if (kill->byPlayer) dieByPlayer(*kill);
  else dieByEnemy(*kill);
}

// ---- deaths ----

Kill MonsterMovement::uncredited(bool byPlayer) {
  // Fills in the victim's side only; no killer is set, and the fields not named here keep Kill's
  // defaults.
  Kill k;
  k.victim = &gameObject();
  k.weight = numberOfKill;
  k.growthPerWeight = scaleChange;
  k.byPlayer = byPlayer;
  k.speedPerWeight = kPlayerSpeedPerWeight;
  return k;
}

void MonsterMovement::DieByEnemy() { dieByEnemy(uncredited(false)); }
void MonsterMovement::DieByPlayer() { dieByPlayer(uncredited(true)); }

void MonsterMovement::dieByEnemy(const Kill& kill) {
  // Must come before the late hit-box routine is started below, or it would cancel that too. It
  // also ends a running swing, whose last lines would release the lock and the kinematic body.
  stopAllRoutines();
  show(HitboxDame, false);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  show(HitboxDame, false);
  show(HitboxSight, false);
  roaming::setKinematic(rb, true);
  lockedmove = true;
  // The killer's growth and weight; no kill for the player, only the count falls.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(kill);
  roaming::hideMarker(*this);
  isThisObjectDie = true;
  roaming::bloodBurst(*this);
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

// The same steps as dieByEnemy, except that the collider goes off only after the rules have taken
// the kill. Without rules in the scene the death still plays, but nothing is counted.
void MonsterMovement::dieByPlayer(const Kill& kill) {
  show(HitboxDame, false);
  stopAllRoutines();
  show(HitboxSight, false);
  show(HitboxDame, false);
  roaming::setKinematic(rb, true);
  lockedmove = true;
  // The player's growth, its speed (a fifth per unit of weight) and kill
  // weight, then the count and the streak.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(kill);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  roaming::hideMarker(*this);
  isThisObjectDie = true;
  roaming::bloodBurst(*this);
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

Routine MonsterMovement::ImSoMadDisableHitBox() {
  // A second pass 0.1 s after death, which closes a hit box that something switched on in between.
  co_await waitSeconds(kLateHitBoxOff);
  show(HitboxDame, false);
  isThisObjectDie = true;
}

}  // namespace bf
