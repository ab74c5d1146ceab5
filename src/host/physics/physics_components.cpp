// The platform's collider and rigid-body components, on the host's PhysicsSystem.
#include <cmath>
#include <string>

#include "host/physics/physics_system.h"
#include "platform/math.h"

namespace bf {

// ---- Collider ----

void Collider::awake() {
  // Whichever component wakes first makes the world's physics system and hooks its step into the
  // frame.
  PhysicsSystem& physics = PhysicsSystem::of(world());
  system_ = &physics;
  physics.add(*this);
}

void Collider::onEnable() {
  if (!system_) return;
  // Taken from one rising counter, so switching off and on between two steps still shows: the next
  // sync copies the new number into the record.
  epoch_ = PhysicsSystem::from(system_)->nextEpoch();
  PhysicsSystem::from(system_)->enabled(*this);
}

void Collider::onDisable() {
  // This only flags the record, so sweeps skip the collider until the next sync reads its state
  // afresh.
  if (system_) PhysicsSystem::from(system_)->disabled(*this);
}

void Collider::onDestroy() {
  if (system_) PhysicsSystem::from(system_)->remove(*this);
}

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  if (system_) PhysicsSystem::from(system_)->filterChanged(*this);
}

void Collider::setLayer(int layer) {
  // The layer picks a bit in other colliders' masks, so a bad index is reported and the old layer
  // stays.
  if (layer < 0 || layer >= kLayerCount) {
    world().contentError("collider on '" + gameObject().name() + "': layer " + std::to_string(layer) +
                         " is outside 0.." + std::to_string(kLayerCount - 1));
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  if (system_) PhysicsSystem::from(system_)->filterChanged(*this);
}

void Collider::setDetectMask(std::uint32_t mask) {
  if (mask_ == mask) return;
  mask_ = mask;
  if (system_) PhysicsSystem::from(system_)->filterChanged(*this);
}

RigidBody* Collider::attachedRigidBody() const {
  // The nearest body wins, starting with the collider's own object.
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    if (RigidBody* rb = g->getComponent<RigidBody>()) return rb;
  return nullptr;
}

std::span<Collider* const> Collider::overlaps() const {
  return system_ ? PhysicsSystem::from(system_)->overlapsOf(*this) : std::span<Collider* const>{};
}

// ---- RigidBody ----

void RigidBody::awake() {
  PhysicsSystem& physics = PhysicsSystem::of(world());
  system_ = &physics;
  physics.add(*this);
}

void RigidBody::onDestroy() {
  if (system_) PhysicsSystem::from(system_)->remove(*this);
}

void RigidBody::setKinematic(bool on) {
  kinematic_ = on;
  // Drops what gathered since the last step, so switching back before the next one cannot apply
  // it. Velocity stays.
  if (on) force_ = Vec3(0);
}

SlideResult RigidBody::moveAndSlide(Vec3 motion) {
  if (!kinematic_) {
    world().contentError("rigid body on '" + gameObject().name() + "': moveAndSlide needs a kinematic body");
    return {};
  }
  return system_ ? PhysicsSystem::from(system_)->moveAndSlide(*this, motion) : SlideResult{};
}

void RigidBody::setMass(float m) {
  // Written as !(m > 0) so that NaN fails too; addForce divides by this mass.
  if (!(m > 0) || !std::isfinite(m)) {
    world().contentError("rigid body on '" + gameObject().name() + "': mass " + std::to_string(m) +
                         " must be above 0");
    return;
  }
  mass_ = m;
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    // Gathers until the next sync hands it to Bullet and zeroes it, so a lasting push must be
    // added every step.
    case ForceMode::Force: force_ += force; break;
    // Bullet divides by mass again: acceleration 3 on mass 2 is stored as force 6 and gives 3.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    // Changes velocity at once, whatever the step's length: impulse 6 on mass 2 adds 3.
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void RigidBody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  Vec3 pos = transform().position();
  float dist = glm::length(pos - center);
  if (radius > 0 && dist > radius) return;
  // Fades linearly to the edge: radius 10 at distance 4 leaves 0.6. A radius of 0 or less means no
  // limit and no fading.
  float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  // Lowering the origin tilts the push upwards without touching the falloff: a body 3 to the side
  // with modifier 4 is pushed along (0.6, 0.8, 0).
  Vec3 from = center - Vec3(0, upwardsModifier, 0);
  addForce(math::normalize(pos - from) * (force * falloff), mode);
}

// ---- ArenaBounds ----

void ArenaBounds::awake() {
  PhysicsSystem& physics = PhysicsSystem::of(world());
  system_ = &physics;
  physics.add(*this);
}

void ArenaBounds::onDestroy() {
  if (system_) PhysicsSystem::from(system_)->remove(*this);
}

// ---- Collider2D ----

void Collider2D::awake() {
  PhysicsSystem& physics = PhysicsSystem::of(world());
  system_ = &physics;
  physics.add(*this);
}

void Collider2D::onEnable() {
  // Unlike Collider, no off flag is kept here; only the epoch changes.
  if (system_) epoch_ = PhysicsSystem::from(system_)->nextEpoch();
}

void Collider2D::onDestroy() {
  if (system_) PhysicsSystem::from(system_)->remove(*this);
}

// ---- world settings and records ----

namespace physics {
// Works before any component exists, since of() makes the system. Bodies get the new value in the
// next sync.
void setGravity(World& world, Vec3 g) { PhysicsSystem::of(world).setGravity(g); }
Vec3 gravity(World& world) { return PhysicsSystem::of(world).gravity(); }
const std::vector<TriggerContact>& lastContacts(World& world) { return PhysicsSystem::of(world).lastContacts(); }
const std::vector<TriggerContact2D>& lastContacts2D(World& world) {
  return PhysicsSystem::of(world).lastContacts2D();
}
// While off, the step never reads the clock and records its stages as 0.
void timeSteps(World& world, bool on) { PhysicsSystem::of(world).setTimingSteps(on); }
const PhysicsStepTimes& lastStepTimes(World& world) { return PhysicsSystem::of(world).lastStepTimes(); }
}  // namespace physics

}  // namespace bf
