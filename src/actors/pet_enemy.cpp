/*
 * Moves a rival's pet toward a sampled target: ToPos is read from the owner only when
 * directionChangeTime has passed, while a step toward it is taken on every unpaused frame.
 */
#include "actors/pet_enemy.h"

#include "base/anim_names.h"
#include "base/level_rules.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

void PetEnemy::reflect(ClassBuilder<PetEnemy>& b) {
  b.field("offSetPos", &PetEnemy::offSetPos)
      .field("latestDirectionChangeTime", &PetEnemy::latestDirectionChangeTime)
      .field("directionChangeTime", &PetEnemy::directionChangeTime)
      .field("speed", &PetEnemy::speed)
      .field("ToPos", &PetEnemy::ToPos);
}

void PetEnemy::start() {
  if (GameObject* owner = CharParent.get()) {
    ToPos = owner->transform().position() + offSetPos;
    transform().setPosition(ToPos);
  } else {
    ToPos = transform().position();  // no rival to keep up with: stay put
  }
  PetAnim = gameObject().getComponentInChildren<Animator>();
}

void PetEnemy::lateUpdate() {
  const LevelRules* rules = LevelRules::of(world());
  if (rules && rules->gamePaused()) return;
  const float now = static_cast<float>(world().time().gameTime);
  // With the default of 1, a target taken at 3.0 s holds until the clock passes 4.0 s. If the
  // owner is gone, the pet finishes its way to the last one.
  if (now - latestDirectionChangeTime > directionChangeTime) {
    latestDirectionChangeTime = now;
    if (GameObject* owner = CharParent.get()) ToPos = owner->transform().position() + offSetPos;
    transform().lookAt(ToPos);
    if (Animator* a = PetAnim.get()) a->setBool(anim::isRunning, true);
  }
  // At speed 9 a frame of 0.02 s covers at most 0.18 units.
  transform().setPosition(
      math::moveTowards(transform().position(), ToPos, speed * static_cast<float>(world().time().deltaTime)));
}

}  // namespace bf
