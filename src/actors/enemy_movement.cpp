#include "actors/enemy_movement.h"

#include "actors/player_movement.h"
#include "actors/shared_effects.h"
#include "flow/game_manager.h"
#include "flow/tags.h"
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

bool isPlayerHitBox(const std::string& tag) {
  return tag == tags::playerHitBoxSword || tag == tags::playerHitBoxAssasin || tag == tags::playerHitBoxHunter ||
         tag == tags::playerHitBoxCaptain || tag == tags::playerHitBoxTrapper || tag == tags::playerHitBoxGun ||
         tag == tags::monsterSlimPlayer;
}

bool isRivalHitBox(const std::string& tag) {
  return tag == tags::enemyHitBoxSword || tag == tags::enemyHitBoxAssasin || tag == tags::enemyHitBoxCaptain ||
         tag == tags::enemyHitBoxGun || tag == tags::enemyHitBoxHunter;
}

// Monsters are reached by name: their controller's kill weight is all a rival's
// death touches of them.
Component* monsterController(GameObject& monster) {
  for (Component* c : monster.components())
    if (c->classInfo().name == "MonsterMovement") return c;
  return nullptr;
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
    const int r = world().random().intInclusive(0, static_cast<int>(Weapons.size()) - 1);
    show(Weapons[static_cast<std::size_t>(r)], true);
  }
  show(Weapon, false);
  isThisObjectDie = false;
  lockedmove = false;
  boxcollider = getComponent<BoxCollider>();
  rb = getComponent<RigidBody>();
  anim = getComponent<Animator>();
  show(HitboxDame, false);
  show(HitboxSight, false);
  latestDirectionChangeTime = 0;
  calcuateNewMovementVector();
}

void EnemyMovement::calcuateNewMovementVector() {
  Random& random = world().random();
  const float x = random.floatInclusive(-1, 1);
  const float z = random.floatInclusive(-1, 1);
  movementDirection = math::normalize(Vec3{x, 0, z});
  movementPerSecond = movementDirection * characterVelocity;
}

void EnemyMovement::setKinematic(bool on) {
  if (RigidBody* body = rb.get()) body->setKinematic(on);
}

void EnemyMovement::setVelocity(Vec3 v) {
  if (RigidBody* body = rb.get()) body->setVelocity(v);
}

void EnemyMovement::stepTurn() {
  const Quat target = math::lookRotation(movementPerSecond, {0, 1, 0}, transform().rotation());
  transform().setRotation(
      math::slerp(transform().rotation(), target, static_cast<float>(time().deltaTime) * rotationSpeed));
}

void EnemyMovement::update() {
  GameManager* gm = GameManager::instanceIn(world());
  if (isThisObjectDie || lockedmove) return;
  if (gm && gm->isGamePause) {
    // Held still: a body left with its velocity would glide on while the game stands.
    setVelocity({0, 0, 0});
    return;
  }
  if (FirstStart) {
    FirstStart = false;
    if (VongBaoVe) TempVongBaoVe = world().instantiate(*VongBaoVe, &gameObject());
    GhostState = true;
    invoke("GhostStateTimeOff", kGhostSeconds);
  }
  show(HitboxSight, true);
  const float now = static_cast<float>(time().gameTime);
  if (now - latestDirectionChangeTime > directionChangeTime) {
    if (world().random().intInclusive(1, 7) == 1) {
      setVelocity({0, 0, 0});
      latestDirectionChangeTime = now;
      startRoutine(stopMove());
    } else {
      show(HitboxDame, false);
    }
    latestDirectionChangeTime = now;
    calcuateNewMovementVector();
  }
  if (Animator* a = anim.get()) a->setFloat(anim::speedF, 2);
  stepTurn();
  setVelocity(transform().forward() * characterVelocity);
}

Routine EnemyMovement::stopMove() {
  if (Animator* a = anim.get()) a->setTrigger(anim::idle);
  lockedmove = true;
  setKinematic(true);
  co_await waitSeconds(kPauseSeconds);
  lockedmove = false;
  setKinematic(false);
}

void EnemyMovement::DoAttack() {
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
  setVelocity({0, 0, 0});
  setKinematic(true);
  co_await waitSeconds(kAttackSeconds);
  lockedmove = false;
  setKinematic(false);
}

void EnemyMovement::DoTurn180() {
  latestDirectionChangeTime = static_cast<float>(time().gameTime);
  // Only the direction of these is ever used: the heading is reversed.
  movementDirection *= -2.0f;
  movementPerSecond = movementDirection * characterVelocity;
  if (Animator* a = anim.get()) a->setFloat(anim::speedF, 2);
  setVelocity(transform().forward() * characterVelocity);
  stepTurn();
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
  const std::string& tag = other.gameObject().tag();
  if (isRivalHitBox(tag)) {
    killedByRival(tag, other.gameObject().parent());
  } else if (tag == tags::monsterSlim) {
    killedBySlime(other.gameObject().parent());
  } else if (isPlayerHitBox(tag)) {
    killedByPlayer(tag, other);
  } else if (tag == tags::turn180) {
    DoTurn180();
  }
}

void EnemyMovement::grow(GameObject& killer, float factor) const {
  Transform& t = killer.transform();
  t.setLocalScale(t.localScale() + scaleChange * (static_cast<float>(numberOfKill) * factor));
}

void EnemyMovement::killedByRival(const std::string& tag, GameObject* killer) {
  EnemyMovement* k = killer ? killer->getComponent<EnemyMovement>() : nullptr;
  if (!k) {
    world().contentError("hit box tagged '" + tag + "' that touched rival '" + gameObject().name() +
                         "' does not sit directly under a rival's root");
  } else {
    if (!(tag == tags::enemyHitBoxSword && k->isAmong)) grow(*killer, kEnemyKillerGrowth);
    k->numberOfKill += numberOfKill;
  }
  if (tag == tags::enemyHitBoxSword) VerticleDie();
  else if (tag == tags::enemyHitBoxAssasin) HorizontalDie();
  else if (tag == tags::enemyHitBoxCaptain) CaptainDie();
  else if (tag == tags::enemyHitBoxGun) GunnerDie();
  else HunterDie();
  DieByEnemy();
}

void EnemyMovement::killedBySlime(GameObject* monster) {
  Component* m = monster ? monsterController(*monster) : nullptr;
  const FieldInfo* weight = m ? m->classInfo().findField("numberOfKill") : nullptr;
  if (!weight || weight->kind != FieldKind::Int) {
    world().contentError("slime hit box that touched rival '" + gameObject().name() +
                         "' does not sit directly under a monster's root");
  } else {
    grow(*monster, kEnemyKillerGrowth);
    weight->set(*m, std::get<int>(weight->get(*m)) + numberOfKill);
  }
  SlimDie();
  DieByEnemy();
}

void EnemyMovement::killedByPlayer(const std::string& tag, Collider& hitBox) {
  GameObject* holder = hitBox.gameObject().parent();
  GameObject* player = holder ? holder->parent() : nullptr;
  GameManager* gm = GameManager::instanceIn(world());
  const bool monsterPlayer = gm && gm->isPlayerMonster;
  auto growPlayer = [&](float factor) {
    if (player) grow(*player, factor);
  };
  auto blast = [&] {
    if (GameObject* fx = shared_effects::take(world(), "ObjectPool2")) {
      fx->transform().setPosition(transform().position());
      fx->setActive(true);
    }
  };
  DieByPlayer();
  if (tag == tags::playerHitBoxSword) {
    growPlayer(1);
    if (GameObject* d = VerDie.get(); d && holder) d->transform().lookAt(holder->transform().position());
    VerticleDie();
  } else if (tag == tags::playerHitBoxAssasin) {
    growPlayer(monsterPlayer ? kMonsterAssasinGrowth : 1);
    HorizontalDie();
  } else if (tag == tags::playerHitBoxHunter) {
    growPlayer(monsterPlayer ? kMonsterHunterGrowth : 1);
    blast();
    HunterDie();
  } else if (tag == tags::playerHitBoxCaptain) {
    growPlayer(monsterPlayer ? kMonsterCaptainGrowth : 1);
    CaptainDie();
  } else if (tag == tags::playerHitBoxTrapper) {
    // A thrown trap is not under the player: the grown one is found by tag.
    if (GameObject* p = world().findWithTag(tags::player)) grow(*p, 1);
    blast();
    HunterDie();
  } else if (tag == tags::playerHitBoxGun) {
    growPlayer(1);
    if (GameObject* d = GunDie.get(); d && holder) d->transform().lookAt(holder->transform().position());
    GunnerDie();
  } else {  // MonsterSlimPlayer
    growPlayer(kSlimPlayerGrowth);
    if (holder) transform().lookAt(holder->transform().position());
    SlimDie();
  }
}

// ---- deaths ----

void EnemyMovement::disableMarker() {
  if (auto* marker = getComponent<OffScreenIndicator>()) marker->setEnabled(false);
}

void EnemyMovement::bloodBurst() {
  GameObject* fx = shared_effects::take(world(), "ObjectPool");
  if (!fx) return;  // every copy is in use: the effect is skipped
  fx->transform().setPosition(transform().position());
  fx->setActive(true);
}

void EnemyMovement::DieByEnemy() {
  show(HitboxDame, false);
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  stopAllRoutines();
  show(HitboxDame, false);
  show(HitboxSight, false);
  show(Weapon, false);
  setKinematic(true);
  lockedmove = true;
  if (GameManager* gm = GameManager::instanceIn(world())) gm->enemy -= 1;  // 2: no kill for the player
  disableMarker();
  isThisObjectDie = true;
  bloodBurst();
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

void EnemyMovement::DieByPlayer() {
  if (Animator* a = anim.get()) a->play(DieAnimString);
  show(HitboxDame, false);
  stopAllRoutines();
  show(HitboxSight, false);
  show(HitboxDame, false);
  show(Weapon, false);
  setKinematic(true);
  auto& stats = world().shared<PlayerMovement>();
  stats.moveSpeed += static_cast<float>(numberOfKill);
  stats.numberKill += numberOfKill;
  lockedmove = true;
  if (GameManager* gm = GameManager::instanceIn(world())) gm->AnEnemyKilled();
  if (BoxCollider* box = boxcollider.get()) box->setEnabled(false);
  disableMarker();
  isThisObjectDie = true;
  bloodBurst();
  show(Blood, true);
  startRoutine(ImSoMadDisableHitBox());
}

Routine EnemyMovement::ImSoMadDisableHitBox() {
  co_await waitSeconds(kLateHitBoxOff);
  show(HitboxDame, false);
  isThisObjectDie = true;
}

void EnemyMovement::VerticleDie() {
  show(VerDie, true);
  show(MainChar, false);
}
void EnemyMovement::HorizontalDie() {
  show(HorDie, true);
  show(MainChar, false);
}
void EnemyMovement::CaptainDie() {
  show(FlatDie, true);
  show(MainChar, false);
}
void EnemyMovement::GunnerDie() {
  show(GunDie, true);
  show(MainChar, false);
}
void EnemyMovement::HunterDie() {
  show(ExploseDie, true);
  show(MainChar, false);
}
void EnemyMovement::SlimDie() {
  if (Animator* a = anim.get()) a->play(dieSlim);
}

}  // namespace bf
