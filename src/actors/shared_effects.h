#pragma once
// How actors reach the level's shared sound-effect and music sources and its
// effect pools.
#include <functional>
#include <string_view>

namespace bf {

class World;
class GameObject;
class AudioSource;

namespace shared_effects {

// The audio source of the level's SfxScript or BgScript object, or nullptr.
AudioSource* sfxSource(World& world);
AudioSource* musicSource(World& world);

// Takes a free copy from the level's pool of this class ("ObjectPool",
// "ObjectPool3", ...); none when the level has no such pool or every copy is in
// use. `Takers`, when set for a world, takes the pools' place (tests use it).
GameObject* take(World& world, std::string_view poolClass);

struct Takers {
  struct Shared {
    std::function<GameObject*(std::string_view poolClass)> take;
  };
};

}  // namespace shared_effects
}  // namespace bf
