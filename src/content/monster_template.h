#pragma once
// The slime monster templates, one per kind: a rounded blob of its kind's colour
// tagged "Monster", its body box on a velocity-driven rigid body, animator,
// sight, "MonsterSlim" hit box, protection ring and slime pool as hidden
// children, and off-screen marker, driven by MonsterMovement.
#include <string>

#include "content/figure_parts.h"
#include "platform/color.h"

namespace bf {

class World;

inline constexpr int kMonsterKinds = 4;
// Monsters come into a level at a fighter's starting build, so weights and
// growth compare like for like.
inline constexpr float kMonsterScale = figure::kStartingScale;
// The body box at scale 1: its base at the object's origin, a little lower and
// wider than a fighter's.
inline constexpr float kMonsterHalfWidth = 0.65f * figure::kUnit;
inline constexpr float kMonsterHeight = 1.2f * figure::kUnit;
// The death state that MonsterMovement asks for every frame once dead.
inline constexpr char kMonsterDieState[] = "dieMonster";

// "SlimeMonster" followed by the kind, 1 to kMonsterKinds.
std::string monsterTemplateName(int kind);
// The slime's own colour, by kind.
Color monsterColor(int kind);
// Registers the templates in this world; a second call changes nothing.
void registerMonsterTemplates(World& world);

}  // namespace bf
