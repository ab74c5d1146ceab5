#include "host/engine_systems.h"

#include "host/animation/animation_system.h"
#include "host/camera/camera_rig.h"
#include "host/physics/physics_system.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace bf {

void installEngineSystems(World& world) {
  Input::of(world);
  AnimationSystem::of(world);
  PhysicsSystem::of(world);
  Tweens::of(world);
  CameraRig::of(world);
  Audio::of(world);
  Haptics::of(world);  // made with the world: the first impact of play allocates nothing
}

}  // namespace bf
