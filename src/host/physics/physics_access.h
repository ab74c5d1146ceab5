#pragma once
// The host's way into the physics components' private parts: what the host
// keeps on them (its record's slot, the enable epoch, the registry that holds
// them) and the state only a step changes. platform/host_access.h declares
// both types for the components' friend lines; only the host defines them.
#include <cstdint>

#include "platform/physics.h"

namespace bf {

class PhysicsSystem;

namespace detail {

// What a physics component is registered with: the world's PhysicsSystem,
// which is the only class derived from this.
class PhysicsRegistry {
 protected:
  PhysicsRegistry() = default;
  ~PhysicsRegistry() = default;
};

struct PhysicsAccess {
  static int& slot(Collider& c) { return c.slot_; }
  static int slot(const Collider& c) { return c.slot_; }
  static std::uint32_t epoch(const Collider& c) { return c.epoch_; }
  static void setRegistry(Collider& c, PhysicsRegistry* r) { c.system_ = r; }

  static int& slot(RigidBody& b) { return b.slot_; }
  static int slot(const RigidBody& b) { return b.slot_; }
  static PhysicsRegistry* registry(const RigidBody& b) { return b.system_; }
  static void setRegistry(RigidBody& b, PhysicsRegistry* r) { b.system_ = r; }
  // Written by the step and read back by game code: velocities, the force
  // gathered for the coming step, what it was blocked by.
  static Vec3& velocity(RigidBody& b) { return b.velocity_; }
  static Vec3& angularVelocity(RigidBody& b) { return b.angularVelocity_; }
  static Vec3& force(RigidBody& b) { return b.force_; }
  static std::uint32_t& blockedBy(RigidBody& b) { return b.blockedBy_; }
  static std::uint32_t& slidInto(RigidBody& b) { return b.slidInto_; }

  static void setRegistry(ArenaBounds& a, PhysicsRegistry* r) { a.system_ = r; }

  static int& slot(Collider2D& c) { return c.slot_; }
  static std::uint32_t epoch(const Collider2D& c) { return c.epoch_; }
  static void setRegistry(Collider2D& c, PhysicsRegistry* r) { c.system_ = r; }
};

}  // namespace detail
}  // namespace bf
