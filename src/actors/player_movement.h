#pragma once
// The player character's controller: joystick movement and facing, the attack on
// lifting the finger, the weapon hit box switched by attack-animation events,
// deaths by the killer's weapon kind, revival, the victory pose, and the four
// class-wide stats the rest of the game shares.
#include <string>
#include <vector>

#include "base/anim_names.h"
#include "base/kill.h"
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Animator;
class Collider;
class Joystick;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
struct AudioClip;

class PlayerMovement final : public Component {
 public:
  static constexpr const char* kClassName = "PlayerMovement";
  static void reflect(ClassBuilder<PlayerMovement>& b);

  struct Shared {
    float moveSpeed = 8;
    float size = 4;
    float atkSpeed = 2;
    int numberKill = 1;
  };

  // Below this length a joystick deflection gives no direction.
  static constexpr float kStickThreshold = 0.00001f;

  // ---- the record, in declaration order ----
  Ref<RigidBody> rb;
  float inHor = 0, inVer = 0;
  Vec3 curVerlo{0, 0, 0};
  float turnSpeed = 400;
  Vec3 movement{0, 0, 0};
  ObjectRef HitBox;
  ObjectRef Sight;
  ObjectRef Weapon;
  bool GhostIn = false;
  std::vector<ObjectRef> PlayerWeapon;
  Ref<Joystick> Joyst;
  Ref<Animator> anim;
  bool lockedmove = false;
  bool isThisObjectDie = false;
  bool isThisRainbowAndLongleg = false;
  std::string DieAnimString;
  ObjectRef MainChar;
  ObjectRef ExploseDie, FlatDie, GunDie, HorDie, VerDie;
  std::string dieSlim = anim::dieSlim;
  const AudioClip* HitSFX = nullptr;
  std::vector<const AudioClip*> Died;
  Vec3 scaleChange{2, 2, 2};
  ObjectRef FootStep;
  ObjectRef FootFX;
  Ref<ParticleSystem> HitFx;
  int TypeofthisPlayer = 0;
  bool SwichTrapper = false;
  ObjectRef Trap1, Trap2;
  ObjectRef bl;

  // The role (1 to 9) this character template plays; the controller reports it.
  int roleNumber = 0;
  // The inverse of isThisObjectDie, for scripts.
  bool alive = true;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  void UpdateWeapon();
  // The character's uniform scale becomes the size stat.
  void UpdateSize();
  void EnableGh();
  void DisableGh();
  void Blur();
  void NotBlur();
  void setActiveFailForAllDie();

  void VerticleDie();
  void HorizontalDie();
  void GunnerDie();
  void CaptainDie();
  void HunterDie();
  void SlimDie();

  // Animation events.
  void AciveWeapon();
  void DisableWeapon();
  void ActiveHitBoxAttack();
  void DisableHitBoxAttack();
  void ActiveTrapper();
  void TrapOut();

  Routine waitForAnimFinsih();
  Routine LateStartPlayerWeapon();
  Routine ImSoMadDisableHitBox();
  void MovePlayerRid();
  void DieByEnemy();

 private:
  void setDead(bool dead);
  Vec3 input() const;
  void playSfx(const AudioClip* clip);
  void placePooled(const char* poolClass, Vec3 scale, Vec3 at);
  void monsterDeath();
  // The common death, handing the kill to the level's rules (the lost level).
  void dieByEnemy(const Kill& kill);
  void showDeath(Death death);
  std::vector<Ref<MeshRenderer>> blurred_;
};

}  // namespace bf
