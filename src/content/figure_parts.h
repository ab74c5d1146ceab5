#pragma once
// The pieces fighters are built from: primitive parts, empty holders, colour
// blends, and the five death models a fighter swaps in for its body.
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace bf::figure {

// Fighters are modelled about two units tall (feet at the origin, the head near
// y = 2) and shrunk by this much, so that at the starting build (scale 4) one
// stands about two units tall: the size the play camera's framing distance and
// the arenas are made for. Growth by kills scales the shrunk figure.
inline constexpr float kUnit = 0.25f;
// A fighter's local scale when it comes into a level: every rival's, and the
// player's before the size upgrades.
inline constexpr float kStartingScale = 4;
// A figure's height, feet to the top of its head, per unit of its local scale.
inline constexpr float kHeight = 2.05f * kUnit;

// Shrinks everything directly under `root` (positions and scales) by kUnit.
// Colliders on the root itself are made with kUnit-scaled sizes by their builder.
void toFigureUnits(GameObject& root);

GameObject& part(GameObject& parent, const std::string& name, std::string_view mesh, Color c, Vec3 at, Vec3 scale,
                 bool active = true);
GameObject& empty(GameObject& parent, const std::string& name, Vec3 at = {0, 0, 0}, bool active = true);
Color mix(Color a, Color b, float t);
// The fully saturated colour a fraction `turn` of the way round the colour wheel
// (0 red, 1/3 green, 2/3 blue).
Color hue(float turn);

// Cut lengthwise, cut across, shot, flattened, blown apart: hidden under the root.
struct DeathModels {
  GameObject* ver;
  GameObject* hor;
  GameObject* gun;
  GameObject* flat;
  GameObject* boom;
};
DeathModels deathModels(GameObject& root, Color look);

}  // namespace bf::figure
