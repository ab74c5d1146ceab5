#pragma once
// On a damage hit box: which weapon it is and whose. The template that builds
// the box sets it once, beside the matching tag; a fighter the box touches
// reads it here instead of working it out from the tag on every hit.
#include "base/hit_kinds.h"
#include "platform/component.h"

namespace bf {

class WeaponHitBox final : public Component {
 public:
  static constexpr const char* kClassName = "WeaponHitBox";
  explicit WeaponHitBox(HitKind k = {}) : kind(k) {}
  HitKind kind;
};

}  // namespace bf
