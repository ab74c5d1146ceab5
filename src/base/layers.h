#pragma once
// Collision layers of the level's colliders, one place for every template and
// layout to agree on. A pair counts when either side's detect mask holds the
// other's layer (platform/physics.h), so each kind lists only what it must hear.
#include <cstdint>

#include "platform/physics.h"

namespace bf::layers {
inline constexpr int world = 8;        // floor, walls, obstacles and their Turn180 bands
inline constexpr int fighterBody = 9;  // the body collider of a rival, monster, boss or the player
inline constexpr int sight = 10;       // a fighter's sight area in front of it
inline constexpr int hitBox = 11;      // a weapon's or a slime's damage box
inline constexpr int pickup = 12;      // coins, teleport pads, props
// The boss's walking shape: solid against walls and fighters, heard by no
// hit box or sight (its body box is on fighterBody and hears those once).
inline constexpr int bossBody = 13;
// The plain-tagged twin of a weapon's box on a boss level: only the boss's
// body box listens for it.
inline constexpr int plainHitBox = 14;

// What a Turn180 band needs to meet: fighter bodies (a fighter turns when its
// body, not its sight, crosses the band). Sights and hit boxes should leave
// `world` out of their own masks, or they pair with every band for nothing.
inline constexpr std::uint32_t turnBandMask = layerBit(fighterBody);
}  // namespace bf::layers
