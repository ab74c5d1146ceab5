#pragma once
// The "Loading" scene. For now a stand-in that loads "GameScene" at once.
namespace bf {
class World;
void buildLoadingScene(World& world);
}  // namespace bf
