#pragma once
// Builds a level layout into the world: the root "Level" + N at the layout's
// position with no parent, its floor, walls with their Turn180 bands, and the
// enemy container "Enemies" with one rival per opponent.
namespace bf {

class GameObject;
class World;
struct LevelLayout;

GameObject& buildLevel(World& world, const LevelLayout& layout);

}  // namespace bf
