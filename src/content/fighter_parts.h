#pragma once
// The colliders every roaming fighter carries: a body held on the floor, the
// swing's hit box and the sight that starts a swing. Rivals, monsters and the
// boss differ only in sizes and in what listens to them.
#include "base/hit_kinds.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace bf {
class BoxCollider;
class RigidBody;
}  // namespace bf

namespace bf::figure {

struct RoamingBody {
  RigidBody& body;
  BoxCollider& box;
};
// A dynamic body that never tips, never leaves the floor's height and stays
// inside the arena (grown, it must stay where the fight can reach it), with a
// box of the given half width and height standing on the root's origin.
RoamingBody roamingBody(GameObject& root, float halfWidth, float height);

// The swing's trigger box, directly under the root: its parent is the killer
// its victims credit.
GameObject& swingHitBox(GameObject& root, Vec3 at, HitKind kind, Vec3 size);

// A trigger ball that meets fighters' bodies; the caller adds what listens to it.
GameObject& sightBall(GameObject& root, Vec3 at, float radius);

}  // namespace bf::figure
