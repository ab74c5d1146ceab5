#pragma once
// Procedural poses for the low-poly figures: the animator's state and time
// become offsets of the figure's "Model" child (bob, lean, hop, topple) and of
// its "Weapon" child (the swing). The swing follows the attack clip's
// normalised time, so the blade sweeps while the hit box is live (0.35 to 0.7).
#include <string_view>

#include <glm/glm.hpp>

#include "platform/animation.h"

namespace bf::desktop {

enum class PoseKind { Idle, Walk, Attack, Victory, Death, Hurt };

// By the state's name: "Run"/"walk" walk, "Attack" swing, "victory" cheer,
// "die..." fall, "Hurt" flinch; anything else stands idle.
PoseKind poseKindOf(std::string_view state);

struct PoseOffsets {
  glm::mat4 model{1};   // about the figure's feet
  glm::mat4 weapon{1};  // about the weapon's grip
};

PoseOffsets poseOffsets(const AnimatorPose& pose);

// The same for a slime monster, which has no limbs or weapon: idle it wobbles,
// walking it hops (squashed on landing, stretched in the air), attacking it
// rears up and lunges forward, dead it melts into a flat puddle.
PoseOffsets slimePoseOffsets(const AnimatorPose& pose);

// The weapon's yaw in degrees at a point of the attack clip (0..1): wind up,
// sweep across, recover.
float swingDegrees(double normalizedTime);

}  // namespace bf::desktop
