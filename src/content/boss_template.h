#pragma once
// The boss template "Boss": a crowned giant of primitives tagged "Boss" with a
// two-handed hammer, on a kinematic body that walks by sliding (a capsule) and
// a body box that hears hit boxes, its animator (the hit flinch on "Die"),
// sight, hammer hit box and off-screen marker, driven by Boss.
#include <string_view>

#include "content/figure_parts.h"

namespace bf {

class World;

inline constexpr std::string_view kBossTemplate = "Boss";
// It comes into a level well above the starting build of any fighter.
inline constexpr float kBossScale = 2 * figure::kStartingScale;
// The body at scale 1: feet at the object's origin.
inline constexpr float kBossHalfWidth = 0.45f * figure::kUnit;
inline constexpr float kBossHeight = 2.0f * figure::kUnit;

// Registers the template in this world; a second call changes nothing.
void registerBossTemplate(World& world);

}  // namespace bf
