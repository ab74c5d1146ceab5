#pragma once
// What the services read of the level in play, without the level controller's
// header: the layout number being played (0 while no level is loaded).
namespace bf {

class World;

int currentLevel(World& world);

}  // namespace bf
