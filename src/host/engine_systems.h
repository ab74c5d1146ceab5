#pragma once
// Installs the host's per-world systems, each hooked into its step of the frame:
// input, animation, physics, tweens, camera rig and audio.
namespace bf {
class World;
void installEngineSystems(World& world);
}  // namespace bf
