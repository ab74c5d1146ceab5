#pragma once
// 3D colliders and rigid bodies, and the trigger contacts between them.
//
// Colliders follow their object's transform, scale included. A pair of colliders
// of which at least one is a trigger reports the start of each overlap once, after
// the physics step: the components on each collider's own object get
// onTriggerEnter with the other collider. Solid colliders also keep rigid bodies
// out of each other. The host (src/host/physics) does the work on Bullet.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/host_access.h"
#include "platform/math.h"

namespace bf {

class RigidBody;

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t layerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// The common part of the three collider shapes. A collider takes part in nothing
// while it is disabled or its object is inactive; enabling it (or showing its
// object) again starts new overlaps.
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  Shape shape() const { return shape_; }
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // A pair counts when either side's detect mask holds the other's layer.
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31; anything else is a content error
  std::uint32_t detectMask() const { return mask_; }
  void setDetectMask(std::uint32_t mask);
  // Offset of the shape's centre in the object's local space (scaled with it).
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c) { center_ = c; }

  // The rigid body this collider belongs to: on its object or the nearest ancestor.
  RigidBody* attachedRigidBody() const;
  // Colliders this one overlapped (in trigger pairs) at the end of the last
  // physics step, in creation order. Entries destroyed since are gone.
  std::span<Collider* const> overlaps() const;

  void awake() override;
  void onDestroy() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend struct detail::PhysicsAccess;
  Shape shape_;
  bool trigger_ = false;
  int layer_ = 0;
  std::uint32_t mask_ = kAllLayers;
  Vec3 center_{0, 0, 0};
  detail::PhysicsRegistry* system_ = nullptr;
  int slot_ = -1;           // the host's record of this collider
  std::uint32_t epoch_ = 0; // bumped on every enable: a new overlap starts
};

// An oriented box of `size` (full extents) in local units.
class BoxCollider final : public Collider {
 public:
  static constexpr const char* kClassName = "BoxCollider";
  explicit BoxCollider(Vec3 size = {1, 1, 1}) : Collider(Shape::Box), size_(size) {}
  Vec3 size() const { return size_; }
  void setSize(Vec3 s) { size_ = s; }

 private:
  Vec3 size_;
};

// A sphere; with a non-uniform scale it takes the largest axis.
class SphereCollider final : public Collider {
 public:
  static constexpr const char* kClassName = "SphereCollider";
  explicit SphereCollider(float radius = 0.5f) : Collider(Shape::Sphere), radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }

 private:
  float radius_;
};

// A capsule along a local axis (0 = x, 1 = y, 2 = z); `height` is the whole
// length, caps included, and never less than the diameter.
class CapsuleCollider final : public Collider {
 public:
  static constexpr const char* kClassName = "CapsuleCollider";
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int axis = 1)
      : Collider(Shape::Capsule), radius_(radius), height_(height), axis_(axis) {}
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }
  float height() const { return height_; }
  void setHeight(float h) { height_ = h; }
  int axis() const { return axis_; }

 private:
  float radius_;
  float height_;
  int axis_;
};

enum class ForceMode {
  Force,           // newtons, over the coming step
  Acceleration,    // m/s², over the coming step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// What one RigidBody::moveAndSlide did.
struct SlideResult {
  Vec3 moved{0, 0, 0};          // where the body went, push-outs included
  std::uint32_t hitLayers = 0;  // layers of the solids the move ran into
  int contacts = 0;             // how many times it ran into one
};

// A simulated body: the solid colliders on its object and on child objects
// without a body of their own make its shape, and never touch each other.
// Kinematic bodies are moved only by their transform (or moveAndSlide); dynamic
// ones by velocity, forces and gravity, and the step writes their pose back to
// the transform.
class RigidBody final : public Component {
 public:
  static constexpr const char* kClassName = "Rigidbody";

  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v) { velocity_ = v; }
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 w) { angularVelocity_ = w; }
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  float mass() const { return mass_; }
  void setMass(float m);  // > 0; anything else is a content error
  // Rotation stays as the transform sets it (fighters); loose pieces tumble.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on) { freezeRotation_ = on; }
  // Height stays as the transform sets it: moveAndSlide's pushes and slides,
  // and a step's motion of a dynamic body, go across the ground only. A walker
  // caught inside something standing on the floor is then never shoved out
  // through the floor, the shortest way out of it.
  bool freezePositionY() const { return freezePositionY_; }
  void setFreezePositionY(bool on) { freezePositionY_ = on; }

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A push away from `center`, falling off linearly to nothing at `radius`;
  // the direction is taken from a centre lowered by `upwardsModifier`, which
  // lifts what it throws. Nothing happens beyond the radius.
  void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Moves a kinematic body by `motion` (world units) now, the way characters
  // walk: up to four rounds of pushing out of what it overlaps, sweeping along
  // what is left of the motion, stopping 1 mm short of the first solid it would
  // hit and sliding the rest along that solid's surface. It meets the solid
  // colliders its layers allow, other than its own, where the last physics step
  // left them (so solids made since, and a body not yet through a step, are not
  // seen); a confined body ends inside the arena, pushes and all. Its shape
  // must be spheres and capsules; a box on it is a content error. Only for
  // kinematic bodies; on a dynamic one it is a content error.
  SlideResult moveAndSlide(Vec3 motion);

  // Layers of the solid colliders this body pressed against (moved into) in the
  // last physics step, or ran into with moveAndSlide in the frame before it:
  // how a walker learns that it ran into a wall.
  std::uint32_t blockedByLayers() const { return blockedBy_; }

  // Held within the world's ArenaBounds: whatever pushes it (the solver, a
  // push-out of moveAndSlide, a growth across a wall), it ends every physics
  // step and every moveAndSlide with its solid shape inside the arena.
  bool confined() const { return confined_; }
  void setConfined(bool on) { confined_ = on; }

  void awake() override;
  void onDestroy() override;

 private:
  friend struct detail::PhysicsAccess;
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  Vec3 force_{0, 0, 0};  // accumulated for the coming step
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  bool freezePositionY_ = false;
  bool confined_ = false;
  std::uint32_t blockedBy_ = 0;
  std::uint32_t slidInto_ = 0;  // moveAndSlide hits since the last step
  detail::PhysicsRegistry* system_ = nullptr;
  int slot_ = -1;
};

// The floor that confined bodies (RigidBody::setConfined) fight on: a
// rectangle of `size` (local x by z, scaled with the object) centred on its
// object and turned with it. After every physics step and every moveAndSlide
// each confined body's solid shape lies between the four upright planes
// through the rectangle's edges, moved the shortest way in if it was not; a
// body wider than the rectangle is held centred on its middle line. While
// several are active the one made last holds the bodies; while none is,
// nothing is held.
class ArenaBounds final : public Component {
 public:
  static constexpr const char* kClassName = "ArenaBounds";
  explicit ArenaBounds(Vec2 size = {0, 0}) : size_(size) {}
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }

  void awake() override;
  void onDestroy() override;

 private:
  friend struct detail::PhysicsAccess;
  Vec2 size_;
  detail::PhysicsRegistry* system_ = nullptr;
};

// An axis-aligned rectangle of the user interface, in reference-layout pixels.
// Overlapping rectangles report onTriggerEnter2D once per start of an overlap,
// after the 3D contacts of the step. The interface model moves them.
class Collider2D final : public Component {
 public:
  static constexpr const char* kClassName = "Collider2D";
  Collider2D(Vec2 center = {0, 0}, Vec2 size = {0, 0}) : center_(center), size_(size) {}

  Vec2 center() const { return center_; }
  void setCenter(Vec2 c) { center_ = c; }
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  // Set: before every contact test the centre and size are taken from the
  // object's RectTransform, so a rectangle moved by a tween or a sweep is
  // tested where it is drawn. Clear: they stay as set by hand.
  bool followsRect = false;

  void awake() override;
  void onDestroy() override;
  void onEnable() override;

 private:
  friend struct detail::PhysicsAccess;
  Vec2 center_;
  Vec2 size_;
  detail::PhysicsRegistry* system_ = nullptr;
  int slot_ = -1;
  std::uint32_t epoch_ = 0;
};

// One trigger-begin contact as delivered: the two colliders (a created before b)
// and their objects, which may have been destroyed since.
struct TriggerContact {
  Ref<Collider> a, b;
  ObjectRef objectA, objectB;
};
struct TriggerContact2D {
  Ref<Collider2D> a, b;
  ObjectRef objectA, objectB;
};

// Where the last physics step spent its time, in seconds.
struct PhysicsStepTimes {
  double simulate = 0;  // transforms in, the solver step, transforms out
  double overlaps = 0;  // trigger broadphase and exact tests, the diff
  double delivery = 0;  // onTriggerEnter / onTriggerEnter2D callbacks
};

namespace physics {
// The world's physics settings and records; the system starts on first use.
void setGravity(World& world, Vec3 g);
Vec3 gravity(World& world);
// Contacts that reached at least one handler (onTriggerEnter / onTriggerEnter2D)
// in the last physics step, in delivery order.
const std::vector<TriggerContact>& lastContacts(World& world);
const std::vector<TriggerContact2D>& lastContacts2D(World& world);
// How long the parts of the last step took; zeros unless timing was asked for
// (reading the clock three times a step is a measurable share of a small world's frame).
void timeSteps(World& world, bool on);
const PhysicsStepTimes& lastStepTimes(World& world);
}  // namespace physics

}  // namespace bf
