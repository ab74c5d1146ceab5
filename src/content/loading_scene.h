#pragma once
// The "Loading" scene the app opens with: the game's name over its backdrop,
// and the loading bar with its icon, run by LoadOpening until "GameScene" takes over.
namespace bf {
class World;
void buildLoadingScene(World& world);
}  // namespace bf
