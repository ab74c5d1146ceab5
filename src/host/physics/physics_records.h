#pragma once
// The physics system's records of its colliders and rigid bodies, by slot:
// what Bullet holds of each, and what the sync took of it for the step.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/physics/shapes.h"
#include "platform/physics.h"

namespace bf {

struct ColliderRec {
  Collider* collider = nullptr;  // null: a free slot
  std::unique_ptr<btCollisionShape> solidShape;
  std::unique_ptr<btCollisionObject> staticObject;  // a solid without a body
  bool staticInWorld = false;
  bool staticLive = false;
  int body = -1;          // body slot whose compound holds the solid shape
  bool eligible = false;  // takes part in this step
  bool off = false;       // switched off or hidden since the step
  // What the overlap search reads of the collider, taken in the sync while
  // it is in cache: no game code runs between the two.
  const GameObject* object = nullptr;
  std::uint64_t creation = 0;
  std::uint32_t epoch = 0;
  std::uint32_t mask = 0;
  int layer = 0;
  bool trigger = false;
  WorldShape shape;
  glm::vec3 solidDims{-1};  // what the solid shape was last scaled to
  int solidAxis = -1;
  bool solidChanged = false;  // dims changed since the compound last looked
  Quat rotation{1, 0, 0, 0};  // of the collider's object, with `shape`
  int anyBody = -1;           // body it moves with, triggers included...
  std::uint32_t anyBodyFound = 0;  // ...found when the bodies were as this count says
  Vec3 staticCenter{1e30f};   // pose the static object was last given
  Quat staticRotation{0, 0, 0, 0};
  float staticTop = -1e30f;   // highest point of the static solid, as last placed
  // What `shape` was placed from: the change counts of the object's transform
  // and its parents' (nearest first), and the collider's own sizes. While they
  // hold, placing it again would give the same bits.
  static constexpr int kPoseDepth = 8;
  const Transform* placedChain[kPoseDepth]{};
  std::uint32_t placedChanges[kPoseDepth]{};
  int placedDepth = 0;  // 0: not placed, or too deep to keep
  glm::vec3 placedCenter{0};
  glm::vec4 placedSizes{0};
};

struct BodyRec {
  RigidBody* rb = nullptr;  // null: a free slot
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // keeps a body with no solid shape simulated
  std::unique_ptr<btRigidBody> body;
  std::vector<int> children;  // collider slots, compound order
  std::vector<int> wanted;    // this step's solid colliders
  bool live = false;          // active with a solid collider
  bool written = false;
  // Kinematic, and its compound's children not yet moved to its colliders'
  // poses: Bullet has not run since, and no step needs them until it does.
  bool childrenStale = false;
  bool kinematicSet = false;
  bool kinematicNow = false;
  float appliedMass = -1;
  Vec3 writtenPos{0};
  Quat writtenRot{1, 0, 0, 0};
  Vec3 pushedVelocity{0};
  // Held inside the arena in this step; and what its solid shapes cover
  // across the arena beyond its position, as the sync placed them (the
  // solver moves them with the position of a body that cannot turn).
  bool confinedNow = false;
  float reachLo[2]{0, 0}, reachHi[2]{0, 0};
  // Dynamic, unable to turn or to move up or down in this step: nothing
  // wholly beneath `bottom` (its solid shapes' lowest point) can touch it.
  bool keepsHeight = false;
  float bottom = 0;
  int layer = 0;
  std::uint32_t mask = kAllLayers;
};

// An object's world position, rotation and scale, as its Transform gives them.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

}  // namespace bf
