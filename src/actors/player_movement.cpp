/*
 * Turns the stick into walking and a pointer release into an attack, and takes the player's
 * character through death and revival. Move speed, size, attack speed and kill weight are read
 * from the world's shared PlayerMovement record, not from this instance, so characters in one
 * world see the same values. lockedmove holds off input during a swing, after death and after a
 * win. A lethal contact runs from onTriggerEnter through makeKill and dieByEnemy, and the death
 * pose comes last; setActiveFailForAllDie brings the character back.
 */
#include "actors/player_movement.h"

#include <cmath>

#include "actors/death_pose.h"
#include "actors/kill_maker.h"
#include "actors/shared_effects.h"
#include "actors/weapon_hit_box.h"
#include "base/anim_names.h"
#include "base/level_rules.h"
#include "base/tags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf {

namespace {

void show(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

// Scales the stick to length 1, so how far it is pushed does not change the walking speed: (0.3,
// 0.4) has length 0.5 and, if that passes the threshold, becomes (0.6, 0.8). Anything shorter than
// the threshold counts as no direction.
Vec3 horizontalDirection(float x, float z) {
  const Vec3 v{x, 0, z};
  const float len = std::sqrt(v.x * v.x + v.z * v.z);
  return len < PlayerMovement::kStickThreshold ? Vec3{0, 0, 0} : v / len;
}

}  // namespace

void PlayerMovement::reflect(ClassBuilder<PlayerMovement>& b) {
  // These four return a reference into the shared record, so reading or writing them by name on
  // any character touches the common value.
  b.shared("moveSpeed", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().moveSpeed; })
      .shared("size", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().size; })
      .shared("atkSpeed", [](PlayerMovement& p) -> float& { return p.world().shared<PlayerMovement>().atkSpeed; })
      .shared("numberKill", [](PlayerMovement& p) -> int& { return p.world().shared<PlayerMovement>().numberKill; })
      .field("inHor", &PlayerMovement::inHor)
      .field("inVer", &PlayerMovement::inVer)
      .field("turnSpeed", &PlayerMovement::turnSpeed)
      .field("GhostIn", &PlayerMovement::GhostIn)
      .field("lockedmove", &PlayerMovement::lockedmove)
      .field("isThisObjectDie", &PlayerMovement::isThisObjectDie)
      .field("isThisRainbowAndLongleg", &PlayerMovement::isThisRainbowAndLongleg)
      .field("DieAnimString", &PlayerMovement::DieAnimString)
      .field("dieSlim", &PlayerMovement::dieSlim)
      .field("TypeofthisPlayer", &PlayerMovement::TypeofthisPlayer)
      .field("SwichTrapper", &PlayerMovement::SwichTrapper)
      .field("roleNumber", &PlayerMovement::roleNumber)
      .field("alive", &PlayerMovement::alive)
      .op("UpdateWeapon", &PlayerMovement::UpdateWeapon)
      .op("UpdateSize", &PlayerMovement::UpdateSize)
      .op("EnableGh", &PlayerMovement::EnableGh)
      .op("DisableGh", &PlayerMovement::DisableGh)
      .op("Blur", &PlayerMovement::Blur)
      .op("NotBlur", &PlayerMovement::NotBlur)
      .op("setActiveFailForAllDie", &PlayerMovement::setActiveFailForAllDie)
      .op("VerticleDie", &PlayerMovement::VerticleDie)
      .op("HorizontalDie", &PlayerMovement::HorizontalDie)
      .op("GunnerDie", &PlayerMovement::GunnerDie)
      .op("CaptainDie", &PlayerMovement::CaptainDie)
      .op("HunterDie", &PlayerMovement::HunterDie)
      .op("SlimDie", &PlayerMovement::SlimDie)
      .op("AciveWeapon", &PlayerMovement::AciveWeapon)
      .op("DisableWeapon", &PlayerMovement::DisableWeapon)
      .op("ActiveHitBoxAttack", &PlayerMovement::ActiveHitBoxAttack)
      .op("DisableHitBoxAttack", &PlayerMovement::DisableHitBoxAttack)
      .op("ActiveTrapper", &PlayerMovement::ActiveTrapper)
      .op("TrapOut", &PlayerMovement::TrapOut)
      .op("waitForAnimFinsih", &PlayerMovement::waitForAnimFinsih)
      .op("LateStartPlayerWeapon", &PlayerMovement::LateStartPlayerWeapon)
      .op("ImSoMadDisableHitBox", &PlayerMovement::ImSoMadDisableHitBox)
      .op("MovePlayerRid", &PlayerMovement::MovePlayerRid)
      .op("DieByEnemy", &PlayerMovement::DieByEnemy);
}

// The two flags are opposites; changing them through here keeps them so.
void PlayerMovement::setDead(bool dead) {
  isThisObjectDie = dead;
  alive = !dead;
}

void PlayerMovement::start() {
  setDead(false);
  rb = getComponent<RigidBody>();
  anim = getComponent<Animator>();
  show(HitBox, false);
  show(Sight, false);
  show(Weapon, false);
  show(FootStep, false);
  show(FootFX, false);
  // The weight is shared, so each character that starts puts it back to 1, whatever the one before
  // had gathered.
  world().shared<PlayerMovement>().numberKill = 1;
  if (GameObject* j = world().findWithTag(tags::joyst)) Joyst = j->getComponent<Joystick>();
  // dieByEnemy draws index 0 or 1 from this list.
  if (Died.size() < 2) world().contentError("character '" + gameObject().name() + "' needs at least two death cries");
  startRoutine(LateStartPlayerWeapon());
}

Routine PlayerMovement::LateStartPlayerWeapon() {
  co_await waitSeconds(0.1);
  UpdateWeapon();
}

Vec3 PlayerMovement::input() const {
  if (Joystick* j = Joyst.get()) return {j->horizontal(), 0, j->vertical()};
  // A scene without the on-screen stick still steers by the world's stick.
  const Vec2 a = Input::of(world()).stickAxes();
  return {a.x, 0, a.y};
}

void PlayerMovement::update() {
  LevelRules* rules = LevelRules::of(world());
  const bool paused = rules && rules->gamePaused();
  // Repeated every frame, so a velocity set from elsewhere does not carry the corpse away. A
  // revival has to clear the dead flag, or this branch would switch the collider off again on the
  // next frame.
  if (isThisObjectDie) {
    curVerlo = {0, 0, 0};
    if (RigidBody* body = rb.get()) body->setVelocity({0, 0, 0});
    if (auto* own = getComponent<CapsuleCollider>()) own->setEnabled(false);
  } else if (!lockedmove && !paused) {
    show(Sight, true);
    // The player walks while the pointer is held and strikes on letting go; the frame of the
    // release starts the swing in place of a step.
    if (Input::of(world()).pointerReleased()) {
      show(FootStep, false);
      playSfx(HitSFX);
      startRoutine(waitForAnimFinsih());
    } else {
      const Vec3 in = input();
      inHor = in.x;
      inVer = in.z;
      curVerlo = horizontalDirection(inHor, inVer);
      MovePlayerRid();
    }
  }
  // Comes after the movement above so that it overrides a velocity set in the same frame. The lock
  // is set again each frame because a swing still running at the moment of the win releases it
  // when its wait ends.
  if (rules && rules->gameWon()) {
    curVerlo = {0, 0, 0};
    if (RigidBody* body = rb.get()) body->setVelocity({0, 0, 0});
    lockedmove = true;
    transform().setRotation(math::euler(0, -180, 0));
    show(Weapon, true);
    if (Animator* a = anim.get()) a->play(anim::victory2);
    show(FootStep, false);
    show(Sight, false);
  }
}

void PlayerMovement::MovePlayerRid() {
  RigidBody* body = rb.get();
  Animator* a = anim.get();
  // With the stick at rest the facing is left alone: the return comes before any turning.
  if (inHor == 0 && inVer == 0) {
    show(FootStep, false);
    show(FootFX, false);
    curVerlo = {0, 0, 0};
    if (body) body->setVelocity({0, 0, 0});
    if (a) a->setFloat(anim::speedF, 0);
    return;
  }
  const float speed = world().shared<PlayerMovement>().moveSpeed;
  // Direction (0.6, 0, 0.8) at speed 5 gives (3, 0, 4).
  const Vec3 velocity = curVerlo * speed;
  if (body) {
    body->setVelocity(velocity);
    // The body is kinematic: it walks by sliding along what it meets.
    if (body->isKinematic()) body->moveAndSlide(velocity * static_cast<float>(time().deltaTime));
  }
  movement = {curVerlo.x * speed, 0, curVerlo.z * speed};
  const Quat target = math::lookRotation(movement, {0, 1, 0}, transform().rotation());
  // turnSpeed is a rate per second, so the turn toward the heading is spread over frames and does
  // not depend on the frame rate.
  transform().setRotation(
      math::rotateTowards(transform().rotation(), target, turnSpeed * static_cast<float>(time().deltaTime)));
  if (a) a->setFloat(anim::speedF, speed);
  AudioSource* sfx = shared_effects::sfxSource(world());
  // Footsteps follow the mute switch of the shared effects source; with no source they count as
  // not muted.
  show(FootStep, !(sfx && sfx->mute()));
  show(FootFX, true);
}

Routine PlayerMovement::waitForAnimFinsih() {
  curVerlo = {0, 0, 0};
  if (RigidBody* body = rb.get()) body->setVelocity({0, 0, 0});
  // Read once per swing, so a change of the shared value during the wait takes effect with the
  // next one.
  const float atk = world().shared<PlayerMovement>().atkSpeed;
  if (Animator* a = anim.get()) {
    a->setTrigger(anim::attack);
    a->setFloat(anim::atkSpeed, atk);
  }
  lockedmove = true;
  // The animator and the lock use the same number: attack speed 2 locks for 0.5 s. It must stay
  // above zero, as it is the divisor here. A player who dies during the wait is still unlocked
  // afterwards; from then on the dead flag, not the lock, keeps update from moving it.
  co_await waitSeconds(1.0 / static_cast<double>(atk));
  lockedmove = false;
}

void PlayerMovement::UpdateWeapon() {
  if (PlayerWeapon.empty()) return;  // monsters carry no weapon skins
  LevelRules* rules = LevelRules::of(world());
  // Without rules the first model is used. With 4 models the valid numbers are 0 to 3; anything
  // else is reported and shows none.
  const int i = rules ? rules->weaponSkin() : 0;
  if (i < 0 || i >= static_cast<int>(PlayerWeapon.size())) {
    world().contentError("character '" + gameObject().name() + "' has no weapon model " + std::to_string(i));
    return;
  }
  show(PlayerWeapon[static_cast<std::size_t>(i)], true);
}

void PlayerMovement::UpdateSize() {
  float s = world().shared<PlayerMovement>().size;
  transform().setLocalScale({s, s, s});
}

void PlayerMovement::EnableGh() { GhostIn = true; }
void PlayerMovement::DisableGh() { GhostIn = false; }

void PlayerMovement::Blur() {
  LevelRules* rules = LevelRules::of(world());
  // The body is looked up by position, as the first child of the first child, so reordering the
  // character's hierarchy changes what gets blurred.
  Transform* root = transform().childCount() > 0 ? transform().child(0) : nullptr;
  Transform* body = root && root->childCount() > 0 ? root->child(0) : nullptr;
  if (!rules || !body) return;
  blurred_.clear();
  for (MeshRenderer* r : body->gameObject().getComponentsInChildren<MeshRenderer>(true)) blurred_.emplace_back(r);
  if (blurred_.empty()) return;
  // Only the first renderer's material is kept, and it must be read before the loop replaces it.
  // NotBlur gives that one material to every renderer in the list, so the body's parts are
  // expected to share it.
  rules->keptPlayerMaterial() = blurred_.front()->material();
  for (auto& r : blurred_)
    if (MeshRenderer* m = r.get()) m->setMaterial(rules->seeThroughMaterial());
}

void PlayerMovement::NotBlur() {
  LevelRules* rules = LevelRules::of(world());
  if (!rules) return;
  for (auto& r : blurred_)
    if (MeshRenderer* m = r.get()) m->setMaterial(rules->keptPlayerMaterial());
}

// Undoes a death: flags and lock first, then the death models off and the living one on. The
// weapon and the hit box are not shown here; AciveWeapon and ActiveHitBoxAttack do that. The rules
// hear of the revival last, when the character is whole again.
void PlayerMovement::setActiveFailForAllDie() {
  setDead(false);
  lockedmove = false;
  for (const ObjectRef* d : {&ExploseDie, &FlatDie, &GunDie, &HorDie, &VerDie}) show(*d, false);
  show(bl, false);
  show(Sight, true);
  show(MainChar, true);
  if (Animator* a = anim.get()) a->play(anim::idle);
  if (auto* own = getComponent<CapsuleCollider>()) own->setEnabled(true);
  if (LevelRules* rules = LevelRules::of(world())) rules->playerRevived();
}

// A missing clip or a scene without an effects source means silence, not an error.
void PlayerMovement::playSfx(const AudioClip* clip) {
  if (!clip) return;
  if (AudioSource* sfx = shared_effects::sfxSource(world())) sfx->playOneShot(*clip);
}

// ---- animation events ----

void PlayerMovement::AciveWeapon() { show(Weapon, true); }
void PlayerMovement::DisableWeapon() { show(Weapon, false); }
void PlayerMovement::DisableHitBoxAttack() { show(HitBox, false); }

void PlayerMovement::placePooled(const char* poolClass, Vec3 scale, Vec3 at) {
  GameObject* fx = shared_effects::take(world(), poolClass);
  if (!fx) return;  // every copy is in use: the effect is skipped
  fx->transform().setPosition(at);
  fx->transform().setRotation(transform().rotation());
  fx->transform().setLocalScale(scale);
  // Switched on last, so the effect does not show up where its previous use left it.
  fx->setActive(true);
}

void PlayerMovement::ActiveHitBoxAttack() {
  // Only the hit box depends on being alive; the slash and the pooled effects below run either
  // way.
  if (!isThisObjectDie) show(HitBox, true);
  ParticleSystem* slash = HitFx.get();
  if (slash) {
    // Stopping first restarts a slash that is still playing from the previous swing.
    slash->stop();
    slash->play();
  }
  const Vec3 at = slash ? slash->transform().position() : transform().position();
  // Effects are drawn at a quarter of the character's scale, so they grow with it: scale 2 gives
  // 0.5.
  const Vec3 scale = transform().localScale() * 0.25f;
  LevelRules* rules = LevelRules::of(world());
  // Kinds 1, 3 and 4 place a pooled effect, 3 and 5 shake the camera, and other values add nothing
  // to the slash.
  switch (TypeofthisPlayer) {
    case 1: placePooled("ObjectPoolSwordFx", scale, at); break;
    case 3:
      if (rules) rules->shakeCamera(2, 0.1f);
      placePooled("ObjectPoolBazzokaFX", scale, at);
      break;
    case 4: placePooled("ObjectPool3", scale, at); break;
    case 5:
      if (rules) rules->shakeCamera(2, 0.1f);
      break;
    default: break;
  }
}

// Alternates two traps: with SwichTrapper true Trap1 shows and Trap2 hides, then the flag flips
// and the next call does the reverse.
void PlayerMovement::ActiveTrapper() {
  show(Trap1, SwichTrapper);
  show(Trap2, !SwichTrapper);
  SwichTrapper = !SwichTrapper;
}

void PlayerMovement::TrapOut() {
  GameObject* trap = shared_effects::take(world(), "TrapperPool");
  // With no trap to be had from the pool, the throw is skipped.
  if (!trap) return;
  ParticleSystem* slash = HitFx.get();
  trap->transform().setPosition(slash ? slash->transform().position() : transform().position());
  trap->transform().setRotation(transform().rotation());
  trap->setActive(true);
}

// ---- contacts and deaths ----

void PlayerMovement::onTriggerEnter(Collider& other) {
  // A dead player is past every contact: a second lethal hit in the same step
  // would otherwise die again and end the level twice.
  if (GhostIn || isThisObjectDie) return;
  const WeaponHitBox* hit = other.gameObject().getComponent<WeaponHitBox>();
  if (!hit) return;
  LevelRules* rules = LevelRules::of(world());
  // Taken before the death is handled, so the killer is credited with the weight the player had at
  // the contact.
  const int weight = world().shared<PlayerMovement>().numberKill;
  const std::optional<Kill> kill =
      makeKill({gameObject(), weight, scaleChange, true}, *hit, rules && rules->playerIsMonster());
  if (!kill) return;  // the player's own weapon
  dieByEnemy(*kill);
  // A kill without a death pose plays the character's own death clip and swaps no models.
  if (!kill->death) {
    monsterDeath();
    return;
  }
  // The struck box's parent stands for the killer. The vertical or horizontal death model is
  // turned toward it before showDeath brings it up; without a parent the model keeps the rotation
  // it has.
  GameObject* killer = other.gameObject().parent();
  if (killer && *kill->death == Death::Vertical) {
    if (GameObject* d = VerDie.get()) d->transform().lookAt(killer->transform().position());
  } else if (killer && *kill->death == Death::Horizontal) {
    if (GameObject* d = HorDie.get()) d->transform().lookAt(killer->transform().position());
  }
  showDeath(*kill->death);
}

void PlayerMovement::monsterDeath() {
  if (Animator* a = anim.get()) a->play(DieAnimString);
}

void PlayerMovement::DieByEnemy() {
  // A death with no hit box behind it: the record names no killer, and no pose is chosen here.
  Kill k;
  k.victim = &gameObject();
  k.weight = world().shared<PlayerMovement>().numberKill;
  k.growthPerWeight = scaleChange;
  k.ofPlayer = true;
  dieByEnemy(k);
}

void PlayerMovement::dieByEnemy(const Kill& kill) {
  // Repeated from onTriggerEnter because DieByEnemy gets here without passing that check.
  if (GhostIn) return;
  lockedmove = true;
  curVerlo = {0, 0, 0};
  show(FootStep, false);
  show(FootFX, false);
  // Set before the rules are told, so a second contact in the same step is turned away by
  // onTriggerEnter.
  setDead(true);
  show(HitBox, false);
  show(Sight, false);
  show(Weapon, false);
  startRoutine(ImSoMadDisableHitBox());
  // Both ends are included, so this is 0 or 1. The bounds check leaves a character with too few
  // cries silent.
  const int r = world().random().intInclusive(0, 1);
  if (r < static_cast<int>(Died.size())) playSfx(Died[static_cast<std::size_t>(r)]);
  const Vec3 own = transform().localScale();
  // The flag selects a fixed 0.2 in place of a quarter of the scale, so for those characters the
  // effect does not depend on their size.
  placePooled("ObjectPool", isThisRainbowAndLongleg ? Vec3{0.2f, 0.2f, 0.2f} : own * 0.25f, transform().position());
  LevelRules* rules = LevelRules::of(world());
  if (rules && rules->playerBlood()) {
    GameObject& pool = world().instantiate(*rules->playerBlood(), &gameObject());
    // An own scale of 300 gives 0.2 here. The blood is the player's child, so the player's scale
    // multiplies this value again.
    if (isThisRainbowAndLongleg) pool.transform().setLocalScale(own / 1500.0f);
    // Kept so that setActiveFailForAllDie can hide the blood on a revival.
    bl = pool;
  }
  // The killer's growth, then the lost level.
  if (rules) rules->applyKill(kill);
}

Routine PlayerMovement::ImSoMadDisableHitBox() {
  // A second pass 0.1 s after death, for a hit box or sight switched on in between. If the player
  // has been revived by then, update shows the sight again on its next free frame.
  co_await waitSeconds(0.1);
  show(HitBox, false);
  show(Sight, false);
}

void PlayerMovement::showDeath(Death death) {
  showDeathPose(death, {MainChar, VerDie, HorDie, FlatDie, GunDie, ExploseDie}, anim.get(), dieSlim);
}

// These six change only what is seen; the dead flag, the lock and the report to the rules belong
// to dieByEnemy.
void PlayerMovement::VerticleDie() { showDeath(Death::Vertical); }
void PlayerMovement::HorizontalDie() { showDeath(Death::Horizontal); }
void PlayerMovement::GunnerDie() { showDeath(Death::Gunner); }
void PlayerMovement::CaptainDie() { showDeath(Death::Captain); }
void PlayerMovement::HunterDie() { showDeath(Death::Hunter); }
void PlayerMovement::SlimDie() { showDeath(Death::Slime); }

}  // namespace bf
