#pragma once
// The six death poses that the player and the rivals share: a death model shown
// in place of the body (MainChar), or the slime death animation on the body.
#include <string>

#include "base/kill.h"
#include "platform/handle.h"

namespace bf {

class Animator;

struct DeathModels {
  const ObjectRef& mainChar;
  const ObjectRef& ver;       // Vertical
  const ObjectRef& hor;       // Horizontal
  const ObjectRef& flat;      // Captain
  const ObjectRef& gun;       // Gunner
  const ObjectRef& explose;   // Hunter
};

void showDeathPose(Death death, const DeathModels& models, Animator* anim, const std::string& dieSlim);

}  // namespace bf
