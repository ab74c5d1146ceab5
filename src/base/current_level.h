#pragma once
// What the services read of the level in play, without the level controller's
// header: the layout number being played (0 while no level is loaded). The
// level controller provides it while it lives; this header names no flow class.
namespace bf {

class Component;
class World;

// Whoever knows the level in play: the level controller implements it.
class LevelNumberSource {
 public:
  virtual int levelInPlay() const = 0;

 protected:
  ~LevelNumberSource() = default;
};

// `source` answers for the world until `owner` is destroyed (its scene unloads).
void provideCurrentLevel(World& world, Component& owner, const LevelNumberSource& source);
int currentLevel(World& world);

}  // namespace bf
