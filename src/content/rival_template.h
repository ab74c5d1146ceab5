#pragma once
// The rival fighter templates, one per weapon kind (fighter role 1..5) and
// character (skin) 0..31: a figure of primitives tagged "Enemy" with its body
// box on a velocity-driven rigid body, animator, sight, weapon hit box, death
// models, blood pool, weapon variants and off-screen marker, driven by EnemyMovement.
#include <string>

#include "content/figure_parts.h"

namespace bf {

class World;

// Rivals come into a level at the player's starting build.
inline constexpr float kRivalScale = figure::kStartingScale;
// The body box at scale 1: feet at the object's origin.
inline constexpr float kRivalHalfWidth = 0.35f * figure::kUnit;
inline constexpr float kRivalHeight = 1.8f * figure::kUnit;

// "SwordEnemy", "AssasinEnemy", "HunterEnemy", "GunEnemy", "CaptainEnemy" (by
// role 1 to 5) followed by the character number.
std::string rivalTemplateName(int role, int skin);
// Registers the templates in this world; a second call changes nothing.
void registerRivalTemplates(World& world);

}  // namespace bf
