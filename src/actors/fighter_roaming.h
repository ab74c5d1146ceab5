#pragma once
// What rivals, monsters and the boss share of roaming: the parts they drive,
// a random heading on the floor and the turn toward it, and the choice every
// `directionChangeTime` to pause or to hide the swing's box. Templates over
// the fighter's own fields, so each class keeps its record as it is; every
// draw from the world's random stream happens in the same order as before.
// Also what a death leaves the same for rivals and monsters.
#include "actors/shared_effects.h"
#include "base/anim_names.h"
#include "platform/animation.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::roaming {

inline void setKinematic(const Ref<RigidBody>& rb, bool on) {
  if (RigidBody* body = rb.get()) body->setKinematic(on);
}

inline void setVelocity(const Ref<RigidBody>& rb, Vec3 v) {
  if (RigidBody* body = rb.get()) body->setVelocity(v);
}

// A new heading: x then z drawn in [-1, 1], flattened and normalised.
template <class Fighter>
void drawHeading(Fighter& f) {
  Random& random = f.world().random();
  const float x = random.floatInclusive(-1, 1);
  const float z = random.floatInclusive(-1, 1);
  f.movementDirection = math::normalize(Vec3{x, 0, z});
  f.movementPerSecond = f.movementDirection * f.characterVelocity;
}

// Alive and free to move, its parts found, both hit boxes off, and a first heading.
template <class Fighter>
void setUp(Fighter& f) {
  f.isThisObjectDie = false;
  f.lockedmove = false;
  f.boxcollider = f.template getComponent<BoxCollider>();
  f.rb = f.template getComponent<RigidBody>();
  f.anim = f.template getComponent<Animator>();
  if (GameObject* box = f.HitboxDame.get()) box->setActive(false);
  if (GameObject* sight = f.HitboxSight.get()) sight->setActive(false);
  f.latestDirectionChangeTime = 0;
  drawHeading(f);
}

// One frame's turn toward the heading, at `rotationSpeed`.
template <class Fighter>
void turnTowardHeading(Fighter& f) {
  Transform& t = f.transform();
  const Quat target = math::lookRotation(f.movementPerSecond, {0, 1, 0}, t.rotation());
  t.setRotation(math::slerp(t.rotation(), target, static_cast<float>(f.time().deltaTime) * f.rotationSpeed));
}

// Once `directionChangeTime` has passed: one time in `pauseOneIn` the fighter
// pauses (`pause` starts it), else its swing's box goes off; a new heading either way.
template <class Fighter, class Pause>
void chooseHeading(Fighter& f, int pauseOneIn, Pause&& pause) {
  const float now = static_cast<float>(f.time().gameTime);
  if (now - f.latestDirectionChangeTime <= f.directionChangeTime) return;
  if (f.world().random().intInclusive(1, pauseOneIn) == 1) {
    f.latestDirectionChangeTime = now;
    pause();
  } else if (GameObject* box = f.HitboxDame.get()) {
    box->setActive(false);
  }
  f.latestDirectionChangeTime = now;
  drawHeading(f);
}

// Held still while the game is paused: a body left with its velocity would
// glide on while the game stands. Returns whether it is paused.
template <class Fighter>
bool holdWhilePaused(Fighter& f, bool paused) {
  if (paused) setVelocity(f.rb, {0, 0, 0});
  return paused;
}

// One frame of walking on foot: a pause started (its body halted first) or a
// new heading when due, the run animation, the turn and the push forward.
template <class Fighter>
void walk(Fighter& f, int pauseOneIn) {
  chooseHeading(f, pauseOneIn, [&f] {
    setVelocity(f.rb, {0, 0, 0});
    f.startRoutine(f.stopMove());
  });
  if (Animator* a = f.anim.get()) a->setFloat(anim::speedF, 2);
  turnTowardHeading(f);
  setVelocity(f.rb, f.transform().forward() * f.characterVelocity);
}

// A dead fighter's off-screen arrow goes.
inline void hideMarker(Component& f) {
  if (auto* marker = f.getComponent<OffScreenIndicator>()) marker->setEnabled(false);
}

// A blood splash from the shared pool where the fighter fell; skipped when every copy is in use.
inline void bloodBurst(Component& f) {
  GameObject* fx = shared_effects::take(f.world(), "ObjectPool");
  if (!fx) return;
  fx->transform().setPosition(f.transform().position());
  fx->setActive(true);
}

}  // namespace bf::roaming
