#pragma once
// The physics of one world: Bullet rigid bodies and solid colliders, and the
// trigger contacts between colliders.
//
// Design. Solids live in a btDiscreteDynamicsWorld (solids.cpp): a collider
// without a body is a static object; a body's solid colliders are the
// children of its compound shape. Bullet only pairs solids of which one is a
// dynamic body (nothing else moves in its solver), never a body that keeps its
// height with a static solid beneath it, and without a dynamic body the step
// skips Bullet altogether. The sync (pose_sync.cpp) takes every collider's
// settings before the step, and its pose where its object or a parent changed,
// and writes dynamic bodies' poses back after it. Bodies marked confined are held inside the arena
// (ArenaBounds) after the sync and after the solver (confinement.cpp).
// Kinematic bodies walk with moveAndSlide, which sweeps them against the
// shapes and grid the last step left (character_motion.cpp). Trigger pairs
// never touch Bullet: after the step every collider taking part goes into a
// spatial hash (trigger_grid.h) that yields only pairs their layers allow,
// each candidate is tested exactly where the colliders are now (shapes.h),
// never from a cached contact (trigger_search.cpp). The overlapping pairs go
// to TriggerPairs (trigger_pairs.h), which diffs them with the last step's;
// the new ones go to ContactDelivery (contact_delivery.h), then the user
// interface's rectangles have theirs (host/ui/rect_contacts.h).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/physics/confinement.h"
#include "host/physics/contact_delivery.h"
#include "host/physics/physics_access.h"
#include "host/physics/physics_records.h"
#include "host/physics/shapes.h"
#include "host/physics/sweeps.h"
#include "host/physics/trigger_grid.h"
#include "host/physics/trigger_pairs.h"
#include "host/ui/rect_contacts.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

class PhysicsSystem final : public detail::PhysicsRegistry {
 public:
  // The world's system, created and hooked into the frame on first use.
  static PhysicsSystem& of(World& world);
  // The system a component is registered with.
  static PhysicsSystem* from(detail::PhysicsRegistry* r) { return static_cast<PhysicsSystem*>(r); }
  explicit PhysicsSystem(World& world);
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;
  ~PhysicsSystem();

  void add(Collider& c);
  void remove(Collider& c);
  void filterChanged(Collider& c);  // trigger flag, layer or mask changed
  // Switched off or hidden, and on again: sweeps until the next step leave
  // out what is off.
  void disabled(Collider& c) { setOff(c, true); }
  void enabled(Collider& c) { setOff(c, false); }
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(Collider2D& c) { rects_.add(c); }
  void remove(Collider2D& c) { rects_.remove(c); }
  void add(ArenaBounds& a);
  void remove(ArenaBounds& a);
  std::uint32_t nextEpoch() { return ++epochCounter_; }

  std::span<Collider* const> overlapsOf(const Collider& c) { return pairs_.overlapsOf(c, colliders_); }
  void setGravity(Vec3 g) { gravity_ = g; }
  Vec3 gravity() const { return gravity_; }
  const std::vector<TriggerContact>& lastContacts() const { return delivery_.lastContacts(); }
  const std::vector<TriggerContact2D>& lastContacts2D() const { return rects_.lastContacts(); }
  const PhysicsStepTimes& lastStepTimes() const { return times_; }
  // Pairs of solids Bullet keeps now (broadphase overlaps its filter admitted).
  int solidPairs() const { return broadphase_->getOverlappingPairCache()->getNumOverlappingPairs(); }
  void setTimingSteps(bool on) { timing_ = on; }

  // One step of `dt` seconds, then the contacts; the frame's physics hook.
  void step(double dt);

  // RigidBody::moveAndSlide, on the shapes and the grid of the last step
  // (character_motion.cpp).
  SlideResult moveAndSlide(RigidBody& rb, Vec3 motion);
  // The arena that holds confined bodies now, if any (confinement.cpp).
  bool arenaNow(ArenaPlanes& out) const;

 private:
  using Access = detail::PhysicsAccess;

  void setOff(Collider& c, bool off);

  // ---- the step's stages ----
  // Solids and bodies from game code to Bullet; returns whether any dynamic
  // body takes part: if none, Bullet has nothing to do.
  bool syncBeforeStep(float dt);
  // Bullet's step, and what it did written back.
  void simulateSolids(float dt);
  // This step's trigger pairs, diffed with the last step's.
  void findTriggerPairs();
  void deliverContacts();

  // ---- solids (solids.cpp) ----
  // Broadphase filter of the solids: which proxies may form pairs.
  struct SolidFilter : btOverlapFilterCallback {
    PhysicsSystem* sys = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  static bool layersMeet(int layerA, std::uint32_t maskA, int layerB, std::uint32_t maskB) {
    return (maskA & layerBit(layerB)) || (maskB & layerBit(layerA));
  }
  void applyMassProps(BodyRec& b);
  void updateSolidShape(ColliderRec& r);
  void setBodyLive(BodyRec& b, bool live);
  void setStaticLive(ColliderRec& r, bool live) {
    if (r.staticLive != live) switchStaticLive(r, live);
  }
  void switchStaticLive(ColliderRec& r, bool live);
  // After what the filter reads of a solid in the world changed: its pairs
  // the filter now refuses go, those it now admits come.
  void refilterPairs(btCollisionObject& o);
  void rebuildCompound(BodyRec& b);
  // The compound's children moved and resized to their colliders, and the mass with them.
  void refreshChildren(BodyRec& b);
  btTransform childTransform(const BodyRec& b, const ColliderRec& r) const;
  // Which layers each body pressed against in the step, from Bullet's manifolds.
  void collectBlocking(bool stepped);

  // ---- the sync (pose_sync.cpp) ----
  int findBodySlot(const Collider& c) const;
  WorldShape worldShapeOf(const Collider& c, Quat* rotation = nullptr) const {
    const Transform& t = c.gameObject().transform();
    return worldShapeOf(c, {t.position(), t.rotation(), t.lossyScale()}, rotation);
  }
  WorldShape worldShapeOf(const Collider& c, const Pose& pose, Quat* rotation = nullptr) const {
    WorldShape w;
    placeShape(c, pose, w);
    if (rotation) *rotation = pose.rotation;
    return w;
  }
  // The same into `w`, in place: only the fields the collider's kind uses are written.
  void placeShape(const Collider& c, const Pose& pose, WorldShape& w) const;
  void syncCollidersBeforeStep();
  // Returns whether any dynamic body takes part.
  bool syncBodiesBeforeStep(float dt);
  void readBodiesAfterStep();

  // ---- confinement (confinement.cpp) ----
  // Confined bodies moved back inside the arena. Once the sync has placed
  // the colliders, every one of them as game code left it (grown, moved),
  // measured on those shapes; after the solver, the dynamic ones as it left them.
  void confineBeforeStep();
  void confineAfterSolver();
  // Moves a confined body's object by `shift` and drops its speed outward
  // across the edges it was held at; before the step its colliders are placed
  // again where it now is, after the solver the solver is told.
  void moveConfined(BodyRec& b, Vec3 shift, bool afterSolver);

  // ---- character motion (character_motion.cpp) ----
  // The solid colliders near `box` that a body of `layer`/`mask` (slot `self`) meets.
  void solidsNear(const Aabb& box, int self, int layer, std::uint32_t mask);

  World& world_;
  Vec3 gravity_{0, -9.81f, 0};
  std::uint32_t epochCounter_ = 0;

  // Bullet, in construction order; the destructor empties the world first.
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  SolidFilter solidFilter_;

  std::vector<ColliderRec> colliders_;
  std::vector<int> freeColliders_;
  std::vector<BodyRec> bodies_;
  std::vector<int> freeBodies_;
  std::vector<int> kinematicToWrite_;  // body slots, while syncing bodies
  // Counts the changes to the set of bodies colliders can move with.
  std::uint32_t bodiesChanged_ = 1;

  // ---- the trigger search (trigger_search.cpp) ----
  // What the exact test of a candidate needs, packed: most pairs are a sphere
  // or capsule against a capsule, tested from here without the full record.
  struct Probe {
    glm::vec3 a;  // sphere centre, or capsule core from a to a + ab
    float radius;
    glm::vec3 ab;
    float len2;  // dot(ab, ab)
    // Colliders that never meet share this: the body they move with, else their object.
    std::uint64_t owner;
    std::uint32_t rank;
    bool round;  // a sphere or capsule
    bool sphere;
  };
  std::vector<Probe> probes_;  // per collider slot
  TriggerGrid grid_;
  // The exact test of each box's candidates, straight from its grid query,
  // into the pairs' found().
  struct ExactTests final : TriggerGrid::CandidateSink {
    explicit ExactTests(PhysicsSystem& s) : sys(s) {}
    void take(int id, const int* others, std::size_t count) override;
    PhysicsSystem& sys;
    std::size_t accepted = 0;
  };
  TriggerPairs pairs_;
  ContactDelivery delivery_{world_};
  RectContacts rects_;

  std::vector<ArenaBounds*> arenas_;  // in the order made
  ArenaPlanes arena_;                 // the one holding bodies in this step...
  bool arenaOn_ = false;              // ...if any

  PhysicsStepTimes times_;
  bool timing_ = false;

  std::vector<MovingCapsule> movers_;  // moveAndSlide scratch
  WorldShape moverShape_;
  std::vector<int> nearby_;
};

}  // namespace bf
