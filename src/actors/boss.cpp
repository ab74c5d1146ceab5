#include "actors/boss.h"

#include "actors/fighter_roaming.h"
#include "actors/shared_effects.h"
#include "actors/enemy_movement.h"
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

// On a boss level a weapon's plain-tagged twin sits inside the weapon's own
// box (so it is live exactly when the weapon is): levels are counted from the
// weapon's box. A plain box set straight on a fighter counts from itself.
GameObject& weaponBoxOf(GameObject& box) {
  GameObject* p = box.parent();
  return p && p->getComponent<WeaponHitBox>() ? *p : box;
}

}  // namespace

void Boss::reflect(ClassBuilder<Boss>& b) {
  b.field("Hp", &Boss::Hp)
      .field("latestDirectionChangeTime", &Boss::latestDirectionChangeTime)
      .field("directionChangeTime", &Boss::directionChangeTime)
      .field("characterVelocity", &Boss::characterVelocity)
      .field("rotationSpeed", &Boss::rotationSpeed)
      .field("movementDirection", &Boss::movementDirection)
      .field("lockedmove", &Boss::lockedmove)
      .field("isThisObjectDie", &Boss::isThisObjectDie)
      .field("DieAnimString", &Boss::DieAnimString)
      .field("scaleChange", &Boss::scaleChange)
      .field("numberOfKill", &Boss::numberOfKill)
      .op("calcuateNewMovementVector", &Boss::calcuateNewMovementVector)
      .op("DoAttack", &Boss::DoAttack)
      .op("DoTurn180", &Boss::DoTurn180)
      .op("stopMove", &Boss::stopMove)
      .op("waitForAnimFinsih", &Boss::waitForAnimFinsih)
      .op("ImSoMadDisableHitBox", &Boss::ImSoMadDisableHitBox)
      .op("ActiveHitBoxAttack", &Boss::ActiveHitBoxAttack)
      .op("DisableHitBoxAttack", &Boss::DisableHitBoxAttack)
      .op("AciveWeapon", &Boss::AciveWeapon)
      .op("DisableWeapon", &Boss::DisableWeapon)
      .op("HitShown", &Boss::HitShown);
}

// ---- set-up and roaming ----

void Boss::start() {
  show(Weapon, false);
  roaming::setUp(*this);
}

void Boss::calcuateNewMovementVector() {
  roaming::drawHeading(*this);
}

// The boss shifts itself where it faces. A kinematic body slides along what
// it meets, so walls and the floor's edges hold it however big it grows.
void Boss::step() {
  const Vec3 motion = transform().forward() * (static_cast<float>(time().deltaTime) * characterVelocity);
  RigidBody* body = rb.get();
  if (body && body->isKinematic()) body->moveAndSlide(motion);
  else transform().setPosition(transform().position() + motion);
}

void Boss::update() {
  if (isThisObjectDie) {
    if (Animator* a = anim.get()) a->play(DieAnimString);
    return;
  }
  LevelRules* rules = LevelRules::of(world());
  if (lockedmove || (rules && rules->gamePaused())) return;
  show(HitboxSight, true);
  roaming::chooseHeading(*this, kPauseOneIn, [this] { startRoutine(stopMove()); });
  if (Animator* a = anim.get()) a->setFloat(anim::speedF, 2);
  step();
  roaming::turnTowardHeading(*this);
}

Routine Boss::stopMove() {
  if (Animator* a = anim.get()) a->setTrigger(anim::idle);
  lockedmove = true;
  co_await waitSeconds(kPauseSeconds);
  lockedmove = false;
}

// Every sight contact starts the swing over: a pause or a swing in progress
// ends here, and the 1.2 s hold counts from now.
void Boss::DoAttack() {
  if (isThisObjectDie) return;  // a corpse does not swing
  stopAllRoutines();
  if (hitSound)
    if (AudioSource* sfx = shared_effects::sfxSource(world())) sfx->playOneShot(*hitSound, kHitVolume);
  startRoutine(waitForAnimFinsih());
}

Routine Boss::waitForAnimFinsih() {
  if (Animator* a = anim.get()) {
    a->setFloat(anim::speedF, 0);
    a->setTrigger(anim::attack);
  }
  lockedmove = true;
  co_await waitSeconds(kAttackSeconds);
  lockedmove = false;
}

void Boss::DoTurn180() {
  latestDirectionChangeTime = static_cast<float>(time().gameTime);
  // Only the direction of these is ever used: the heading is reversed.
  movementDirection *= -2.0f;
  movementPerSecond = movementDirection * characterVelocity;
  if (Animator* a = anim.get()) a->setFloat(anim::speedF, 2);
  step();
  roaming::turnTowardHeading(*this);
}

// ---- animation events ----

void Boss::showHitBox(bool on) { show(HitboxDame, on); }

// A dead boss's swing, cut short, still has its events to come.
void Boss::ActiveHitBoxAttack() {
  if (!isThisObjectDie) showHitBox(true);
}
void Boss::DisableHitBoxAttack() { showHitBox(false); }
void Boss::AciveWeapon() {
  if (!isThisObjectDie) show(Weapon, true);
}
void Boss::DisableWeapon() { show(Weapon, false); }

void Boss::HitShown() {
  if (isThisObjectDie) return;
  if (Animator* a = anim.get()) a->setBool(anim::die, false);
}

// ---- contacts ----

void Boss::onTriggerEnter(Collider& other) {
  if (isThisObjectDie) return;  // its body box is off; a contact of the same step changes nothing
  GameObject& o = other.gameObject();
  if (o.compareTag(tags::enemyHitBox)) {
    if (killedByRival(o)) hitSteps();
  } else if (o.compareTag(tags::playerHitBox)) {
    hitByPlayer(o);
    hitSteps();
  } else if (o.compareTag(tags::turn180)) {
    DoTurn180();
  }
}

bool Boss::killedByRival(GameObject& hitBox) {
  GameObject* killer = weaponBoxOf(hitBox).parent();
  EnemyMovement* rival = killer ? killer->getComponent<EnemyMovement>() : nullptr;
  if (!rival) {
    world().contentError("hit box tagged 'EnemyHitBox' that touched the boss '" + gameObject().name() +
                         "' does not sit directly under a rival's root");
    return false;
  }
  showHitBox(false);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  stopAllRoutines();
  showHitBox(false);
  show(HitboxSight, false);
  Kill k;
  k.victim = &gameObject();
  k.killer = killer;
  k.takesWeight = rival;
  k.weight = numberOfKill;
  k.growthPerWeight = scaleChange;
  k.growth = 1;
  lockedmove = true;
  // The killer grows and takes the weight; only the count falls.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(k);
  dead();
  return true;
}

void Boss::hitByPlayer(GameObject& hitBox) {
  if (Hp > 1) {
    Hp -= 1;
    return;
  }
  showHitBox(false);
  stopAllRoutines();
  show(HitboxSight, false);
  showHitBox(false);
  if (RigidBody* body = rb.get()) body->setKinematic(true);
  GameObject* holder = weaponBoxOf(hitBox).parent();
  Kill k;
  k.victim = &gameObject();
  k.killer = holder ? holder->parent() : nullptr;  // the player's body, two levels above its weapon's box
  k.weight = numberOfKill;
  k.growthPerWeight = scaleChange;
  k.growth = 1;
  k.speedPerWeight = kPlayerSpeedPerWeight;
  k.byPlayer = true;
  lockedmove = true;
  // The player's growth, speed and kill weight, then the count and the streak.
  if (LevelRules* rules = LevelRules::of(world())) rules->applyKill(k);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  dead();
}

void Boss::dead() {
  if (auto* marker = getComponent<OffScreenIndicator>()) marker->setEnabled(false);
  // The walking shape goes with the body box: a corpse is in nobody's way.
  if (auto* walker = getComponent<CapsuleCollider>()) walker->setEnabled(false);
  isThisObjectDie = true;
  showHitBox(false);
}

void Boss::hitSteps() {
  if (GameObject* fx = shared_effects::take(world(), "ObjectPool")) {
    fx->transform().setPosition(transform().position());
    fx->setActive(true);
  }
  if (Animator* a = anim.get()) a->setBool(anim::die, true);
  showHitBox(false);
  startRoutine(ImSoMadDisableHitBox());
}

Routine Boss::ImSoMadDisableHitBox() {
  co_await waitSeconds(kLateHitBoxOff);
  showHitBox(false);
}

}  // namespace bf
