/*
 * Builds the pieces that roaming figures share: a solid body held to the floor, a box that strikes
 * and a ball that sees. Each function adds to the caller's root and hands back what it made, for
 * the caller to wire to its own controller.
 */
#include "content/fighter_parts.h"

#include <string>

#include "actors/weapon_hit_box.h"
#include "base/layers.h"
#include "content/figure_parts.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::figure {

// The body is not made kinematic here, unlike the player's and the boss's. Raising the box by half
// its height puts its lower face at the feet.
RoamingBody roamingBody(GameObject& root, float halfWidth, float height) {
  auto& body = root.addComponent<RigidBody>();
  body.setFreezeRotation(true);
  body.setFreezePositionY(true);
  body.setConfined(true);
  auto& box = root.addComponent<BoxCollider>(Vec3{2 * halfWidth, height, 2 * halfWidth});
  box.setCenter({0, height / 2, 0});
  box.setLayer(layers::fighterBody);
  box.setDetectMask(layerBit(layers::world) | layerBit(layers::fighterBody) | layerBit(layers::hitBox) |
                    layerBit(layers::pickup));
  return {body, box};
}

// The box is centred on the given point, with no shift to the ground: the boss's, 1.6 high at 1.0,
// spans 0.2 to 1.8 in figure numbers.
GameObject& swingHitBox(GameObject& root, Vec3 at, HitKind kind, Vec3 size) {
  GameObject& hitBox = empty(root, "HitboxDame", at);
  hitBox.setTag(std::string(hitBoxTag(kind)));
  hitBox.addComponent<WeaponHitBox>(kind);
  auto& hit = hitBox.addComponent<BoxCollider>(size);
  hit.setTrigger(true);
  hit.setLayer(layers::hitBox);
  hit.setDetectMask(layerBit(layers::fighterBody) | layerBit(layers::pickup));
  return hitBox;
}

// The ball only detects; the caller adds the component that reacts, as the boss does with
// BossSight.
GameObject& sightBall(GameObject& root, Vec3 at, float radius) {
  GameObject& sight = empty(root, "HitboxSight", at);
  auto& sphere = sight.addComponent<SphereCollider>(radius);
  sphere.setTrigger(true);
  sphere.setLayer(layers::sight);
  sphere.setDetectMask(layerBit(layers::fighterBody));
  return sight;
}

}  // namespace bf::figure
