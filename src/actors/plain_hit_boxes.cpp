/*
 * Copies a weapon's box collider into a tagged child object, and checks each frame that the
 * current player's weapon has such a copy. As a child, the copy follows the weapon box's place and
 * active state.
 */
#include "actors/plain_hit_boxes.h"

#include <cassert>
#include <string>

#include "actors/player_movement.h"
#include "base/layers.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

namespace {
constexpr const char* kTwinName = "PlainHitBox";
}

GameObject& addPlainHitBox(GameObject& weaponBox, std::string_view tag) {
  for (GameObject* child : weaponBox.children())
    if (child->name() == kTwinName) return *child;
  const BoxCollider* weapon = weaponBox.getComponent<BoxCollider>();
  assert(weapon && "a weapon's hit box is a box");
  GameObject& twin = weaponBox.world().createObject(kTwinName, &weaponBox);
  twin.setTag(std::string(tag));
  auto& box = twin.addComponent<BoxCollider>(weapon ? weapon->size() : Vec3{1, 1, 1});
  if (weapon) box.setCenter(weapon->center());
  box.setTrigger(true);
  box.setLayer(layers::plainHitBox);
  // It listens for nothing: the boss's body box listens for it.
  box.setDetectMask(0);
  return twin;
}

void PlainHitBoxes::update() {
  GameObject* player = world().findWithTag(tags::player);
  // armed_ is set only after the twin is made, so a player whose HitBox is still unset is tried
  // again next frame, and a replacement character fails the comparison and gets its own.
  if (!player || player == armed_.get()) return;
  if (PlayerMovement* pm = player->getComponent<PlayerMovement>())
    if (GameObject* box = pm->HitBox.get()) {
      addPlainHitBox(*box, tags::playerHitBox);
      armed_ = *player;
    }
}

}  // namespace bf
