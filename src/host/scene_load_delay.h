#pragma once
// The speed of the host's scene loader: how long a background scene load takes
// before it is ready. Normally it is ready at the end of the frame it was asked
// for; scripts and tests slow it down to play out a slow device.
namespace bf {

class World;

// Every later background load (World::loadSceneAsync) takes at least `seconds`
// of real time before it is ready; 0 restores the normal speed. A load already
// under way keeps the time it started with. `seconds` is finite and not negative.
void setSceneLoadDelay(World& world, double seconds);
double sceneLoadDelay(const World& world);

}  // namespace bf
