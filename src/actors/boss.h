#pragma once
// The boss's controller: it roams like a rival but shifts its own position,
// changes heading every 2 s, pauses 0.7 s now and then, and restarts its 1.2 s
// swing on every sight contact. It hears only the plain hit-box tags: three
// hits from the player kill it, one from a rival does.
#include <string>

#include "base/anim_names.h"
#include "base/kill.h"
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Animator;
class BoxCollider;
class Collider;
class RigidBody;
struct AudioClip;

class Boss final : public Component, public KillWeightHolder {
 public:
  static constexpr const char* kClassName = "Boss";
  static void reflect(ClassBuilder<Boss>& b);

  // The boss pauses on one heading change in this many.
  static constexpr int kPauseOneIn = 7;
  static constexpr double kPauseSeconds = 0.7, kAttackSeconds = 1.2;
  static constexpr double kLateHitBoxOff = 0.1;
  static constexpr float kHitVolume = 0.2f;
  // The player's speed rise per unit of the boss's kill weight.
  static constexpr float kPlayerSpeedPerWeight = 0.2f;

  // ---- the record, in declaration order ----
  int Hp = 3;
  float latestDirectionChangeTime = 0;
  float directionChangeTime = 2;
  float characterVelocity = 2;
  float rotationSpeed = 2;
  Vec3 movementDirection{0, 0, 0};
  Vec3 movementPerSecond{0, 0, 0};
  bool lockedmove = false;
  ObjectRef HitboxSight;
  ObjectRef HitboxDame;
  Ref<RigidBody> rb;
  Ref<BoxCollider> boxcollider;
  Ref<Animator> anim;
  bool isThisObjectDie = false;
  std::string DieAnimString;
  ObjectRef Weapon;
  Vec3 scaleChange{0.2f, 0.2f, 0.2f};
  int numberOfKill = 1;
  const AudioClip* hitSound = nullptr;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  void calcuateNewMovementVector();
  void DoAttack();
  void DoTurn180();
  Routine stopMove();
  Routine waitForAnimFinsih();
  Routine ImSoMadDisableHitBox();

  // Animation events.
  void ActiveHitBoxAttack();
  void DisableHitBoxAttack();
  void AciveWeapon();
  void DisableWeapon();
  // The hit clip's first event: the flinch has begun, so "Die" goes down and
  // the next hit shows again. A dead boss keeps it.
  void HitShown();

  // A boss that kills a rival takes over its kill weight.
  void takeKillWeight(int weight) override { numberOfKill += weight; }

 private:
  void step();
  // False when the box has no rival to credit (a content error).
  bool killedByRival(GameObject& hitBox);
  void hitByPlayer(GameObject& hitBox);
  // The common part of both deaths, after the kill is applied.
  void dead();
  void hitSteps();
  void showHitBox(bool on);
};

}  // namespace bf
