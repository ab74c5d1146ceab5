#pragma once
// A world ready to run the game: the host's systems (physics, animation,
// camera rig, tweens, input, audio, simulated outside services) installed and
// the game's content registered. Shared by the desktop, the script runner, the
// simulator and the tests.
#include <filesystem>
#include <memory>

#include "content/game.h"
#include "host/services/simulated_services.h"
#include "platform/world.h"

namespace bf::app {

struct GameWorldOptions {
  WorldConfig world;
  GameSettings game;
  ServiceThreading serviceThreading = ServiceThreading::Lockstep;
};

std::unique_ptr<World> makeGameWorld(const GameWorldOptions& options);

}  // namespace bf::app
