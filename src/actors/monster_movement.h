#pragma once
// A slime monster's controller: it roams and swings like a rival fighter but
// slower to change its mind, carries no weapon or death models, ignores the
// arena's Turn180 bands, traps and other slimes, and always swings at the player.
// Its killer grows by its weight and takes it; the player gains little speed.
#include <string>

#include "base/kill.h"
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Animator;
class BoxCollider;
class Collider;
class RigidBody;
struct AudioClip;

class MonsterMovement final : public Component, public KillWeightHolder {
 public:
  static constexpr const char* kClassName = "MonsterMovement";
  static void reflect(ClassBuilder<MonsterMovement>& b);

  // Growth of a rival that kills a monster, per unit of its weight over scaleChange.
  static constexpr float kEnemyKillerGrowth = 1.7f;
  // The player's speed gained per unit of a slain monster's weight.
  static constexpr float kPlayerSpeedPerWeight = 0.2f;
  static constexpr int kPauseOneIn = 5;
  static constexpr double kGhostSeconds = 4, kPauseSeconds = 0.8, kAttackSeconds = 0.7;
  static constexpr double kLateHitBoxOff = 0.1;
  static constexpr float kHitVolume = 0.2f;

  // ---- the record, in declaration order ----
  float latestDirectionChangeTime = 0;
  float directionChangeTime = 1;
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
  Vec3 scaleChange{1.5f, 1.5f, 1.5f};
  int numberOfKill = 1;
  const AudioClip* hitSound = nullptr;
  ObjectRef Blood;
  bool GhostState = false;
  ObjectRef VongBaoVe;
  bool FirstStart = true;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  void calcuateNewMovementVector();
  void DoAttack();
  void GhostStateTimeOff();
  Routine stopMove();
  Routine waitForAnimFinsih();
  Routine ImSoMadDisableHitBox();

  // Animation events.
  void ActiveHitBoxAttack();
  void DisableHitBoxAttack();
  void stopallC();

  void DieByEnemy();
  void DieByPlayer();

  // A monster that kills a rival takes over its kill weight.
  void takeKillWeight(int weight) override { numberOfKill += weight; }

 private:
  // The two deaths, each handing the kill to the level's rules.
  void dieByEnemy(const Kill& kill);
  void dieByPlayer(const Kill& kill);
  // A kill that credits nobody: a booster's strike or a script's call.
  Kill uncredited(bool byPlayer);
};

}  // namespace bf
