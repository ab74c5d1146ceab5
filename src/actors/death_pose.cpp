/*
 * Maps a kind of death to a pose: five kinds show a separate model and hide the body, while the
 * slime kind animates the body itself.
 */
#include "actors/death_pose.h"

#include "platform/animation.h"
#include "platform/game_object.h"

namespace bf {

namespace {

void swapIn(const ObjectRef& model, const ObjectRef& body) {
  // Either reference may be empty; the other object is still switched.
  if (GameObject* g = model.get()) g->setActive(true);
  if (GameObject* g = body.get()) g->setActive(false);
}

}  // namespace

void showDeathPose(Death death, const DeathModels& m, Animator* anim, const std::string& dieSlim) {
  switch (death) {
    case Death::Vertical: swapIn(m.ver, m.mainChar); break;
    case Death::Horizontal: swapIn(m.hor, m.mainChar); break;
    case Death::Captain: swapIn(m.flat, m.mainChar); break;
    case Death::Gunner: swapIn(m.gun, m.mainChar); break;
    case Death::Hunter: swapIn(m.explose, m.mainChar); break;
    case Death::Slime:
      if (anim) anim->play(dieSlim);
      break;
  }
}

}  // namespace bf
