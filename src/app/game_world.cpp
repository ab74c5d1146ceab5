#include "app/game_world.h"

#include "host/animation/animation_system.h"
#include "host/camera/camera_rig.h"
#include "host/physics/physics_system.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace bf::app {

std::unique_ptr<World> makeGameWorld(const GameWorldOptions& options) {
  auto world = std::make_unique<World>(options.world);
  // Systems hook into the frame as they install; their steps fix the order.
  Input::of(*world);
  AnimationSystem::of(*world);
  PhysicsSystem::of(*world);
  Tweens::of(*world);
  CameraRig::of(*world);
  Audio::of(*world);
  SimulatedServiceSettings services;
  services.dataDir = options.world.dataDir;
  services.remoteConfigDocument = std::filesystem::path(BF_DATA_DIR) / "remote_config.json";
  services.threading = options.serviceThreading;
  SimulatedServices::install(*world, services);
  installGame(*world, options.game);
  return world;
}

}  // namespace bf::app
