#pragma once
// The "GameScene" builder: the level controller, the user interface panels,
// cameras and the spawn anchor, every object named after the field that holds it.
namespace bf {
class World;
struct GameSettings;
void buildGameScene(World& world, const GameSettings& settings);
}  // namespace bf
