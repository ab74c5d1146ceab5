/*
 * Makes a World from the options, installs the engine systems, the simulated services and then the
 * game on it, and hands the caller sole ownership.
 */
#include "app/game_world.h"

#include "host/engine_systems.h"

namespace bf::app {

std::unique_ptr<World> makeGameWorld(const GameWorldOptions& options) {
  auto world = std::make_unique<World>(options.world);
  installEngineSystems(*world);
  SimulatedServiceSettings services;
  // The services share the world's own data directory.
  services.dataDir = options.world.dataDir;
  services.remoteConfigDocument = std::filesystem::path(BF_DATA_DIR) / "remote_config.json";
  services.threading = options.serviceThreading;
  services.appOpenTierUnits = options.game.ads.appOpenTiers;
  SimulatedServices::install(*world, services);
  installGame(*world, options.game);
  return world;
}

}  // namespace bf::app
