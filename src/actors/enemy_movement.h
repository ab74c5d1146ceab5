#pragma once
// A rival fighter's controller: it roams on random headings, pauses now and then,
// swings when its sight meets a fighter, turns back at the arena's Turn180 bands,
// and dies by the weapon that touches its body, passing its kill weight on.
#include <string>
#include <vector>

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
struct Template;

class EnemyMovement final : public Component, public KillWeightHolder {
 public:
  static constexpr const char* kClassName = "EnemyMovement";
  static void reflect(ClassBuilder<EnemyMovement>& b);

  // Growth of a killer rival or monster per unit of kill weight, over scaleChange.
  static constexpr float kEnemyKillerGrowth = 1.7f;
  // Growth multipliers of a player playing a monster character, by the weapon row.
  static constexpr float kMonsterAssasinGrowth = 15, kMonsterHunterGrowth = 30, kMonsterCaptainGrowth = 2;
  static constexpr float kSlimPlayerGrowth = 2;
  // A roaming rival pauses on one heading change in this many.
  static constexpr int kPauseOneIn = 7;
  static constexpr double kGhostSeconds = 4, kPauseSeconds = 0.8, kAttackSeconds = 0.7;
  static constexpr double kLateHitBoxOff = 0.1;
  static constexpr float kHitVolume = 0.2f;

  // ---- the record, in declaration order ----
  float latestDirectionChangeTime = 0;
  float directionChangeTime = 0.5f;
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
  Vec3 scaleChange{2.2f, 2.2f, 2.2f};
  int numberOfKill = 1;
  const AudioClip* hitSound = nullptr;
  ObjectRef MainChar;
  ObjectRef ExploseDie, FlatDie, GunDie, HorDie, VerDie;
  std::string dieSlim = anim::dieSlim;
  ObjectRef Blood;
  std::vector<ObjectRef> Weapons;
  bool GhostState = false;
  const Template* VongBaoVe = nullptr;
  ObjectRef TempVongBaoVe;
  bool FirstStart = true;
  bool isAmong = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  void calcuateNewMovementVector();
  void DoAttack();
  void DoTurn180();
  void GhostStateTimeOff();
  Routine stopMove();
  Routine waitForAnimFinsih();
  Routine ImSoMadDisableHitBox();

  // Animation events.
  void ActiveHitBoxAttack();
  void DisableHitBoxAttack();
  void AciveWeapon();
  void DisableWeapon();
  void stopallC();

  void DieByEnemy();
  void DieByPlayer();
  void VerticleDie();
  void HorizontalDie();
  void CaptainDie();
  void GunnerDie();
  void HunterDie();
  void SlimDie();

  // A rival that kills another takes over its kill weight.
  void takeKillWeight(int weight) override { numberOfKill += weight; }

 private:
  // A kill by another rival or a monster's slime, or by the player.
  void killedByEnemy(const Kill& kill);
  void killedByPlayer(const Kill& kill, GameObject& hitBox);
  // The two deaths, each handing the kill to the level's rules.
  void dieByEnemy(const Kill& kill);
  void dieByPlayer(const Kill& kill);
  // A kill that credits nobody: a booster's strike or a script's call.
  Kill uncredited(bool byPlayer);
  void showDeath(Death death);
};

}  // namespace bf
