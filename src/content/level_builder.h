#pragma once
// Builds a level layout into the world: the root "Level" + N at the layout's
// position with no parent, its floor, walls with their Turn180 bands, and the
// enemy container "Enemies" with one rival per opponent, then the monsters and
// the boss, when the layout has one; the pets some rivals bring stand beside
// the container, under the root; then its pads, props and coins, and its
// LevelInfo with the boosters it offers.
#include <string_view>

namespace bf {

// The floor's solid, by which the renderer and the simulator's floor check know it.
inline constexpr std::string_view kFloorName = "Floor";

class GameObject;
class World;
struct LevelLayout;

GameObject& buildLevel(World& world, const LevelLayout& layout);

}  // namespace bf
