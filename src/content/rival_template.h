#pragma once
// The rival fighter template "RivalFighter", a copy of which stands for every
// opponent of a layout: tagged "Enemy", a capsule body on a kinematic rigid body
// (held still until play starts), and its RivalInfo. A stand-in until the rival's
// behaviour, models, sight and hit boxes join it.
#include <string_view>

namespace bf {

class World;

inline constexpr std::string_view kRivalTemplate = "RivalFighter";
// Body capsule: feet at the object's origin.
inline constexpr float kRivalRadius = 0.5f;
inline constexpr float kRivalHeight = 2.0f;

// Registers the template in this world; a second call changes nothing.
void registerRivalTemplate(World& world);

}  // namespace bf
