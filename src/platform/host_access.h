#pragma once
// The host's ways into the private parts of platform classes. They are
// declared here, so that those classes can befriend them, and defined only in
// src/host/, which game code never includes: to game code they stay
// incomplete types, through which nothing can be reached. Platform headers
// befriend these and never a host class.
namespace bf::detail {

class WorldInternals;   // objects, transforms, components, the world: host/world_internals.h
struct PhysicsAccess;   // colliders, rigid bodies, arenas, rectangles: host/physics/physics_access.h
class PhysicsRegistry;  // what a physics component is registered with: host/physics/physics_access.h
class RoutineQueue;     // what a started routine waits in: host/routine_scheduler.h

}  // namespace bf::detail
