#pragma once
// The boss hears only the plain hit-box tags, "EnemyHitBox" and "PlayerHitBox",
// while every weapon's own box is tagged with its kind, which is what kills
// everyone else. One collider has one tag, so on a boss level each weapon's box
// gets a twin inside it with the plain tag: the same shape, live exactly while
// the weapon's box is, and heard by the boss's body alone.
#include <string_view>

#include "platform/component.h"

namespace bf {

class GameObject;

// Gives `weaponBox` (an object with a BoxCollider) its plain-tagged twin,
// once; returns the twin.
GameObject& addPlainHitBox(GameObject& weaponBox, std::string_view tag);

// On a boss level's root: the player's weapon gets its twin, and so does the
// character that replaces it when the player takes a role offer.
class PlainHitBoxes final : public Component {
 public:
  static constexpr const char* kClassName = "PlainHitBoxes";
  void update() override;

 private:
  ObjectRef armed_;  // the player character whose weapon has its twin
};

}  // namespace bf
