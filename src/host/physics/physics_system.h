#pragma once
// The physics of one world: Bullet rigid bodies and solid colliders, and the
// trigger contacts between colliders.
//
// Design. Solids live in a btDiscreteDynamicsWorld: a collider without a body
// is a static object; a body's solid colliders are the children of its
// compound shape. Bullet only pairs solids of which one is a dynamic body
// (nothing else moves in its solver), and without a dynamic body the step
// skips Bullet altogether. Bodies marked confined are held inside the arena
// (ArenaBounds) after the sync and after the solver (confinement.cpp).
// Kinematic bodies walk with moveAndSlide, which sweeps them against the
// shapes and grid the last step left. Trigger pairs never
// touch Bullet: after the step every collider taking part goes into a spatial
// hash (trigger_grid.h) that yields only pairs their layers allow, each
// candidate is tested exactly where the colliders are now (shapes.h), never
// from a cached contact. The overlapping pairs, as pairs of creation ranks,
// go into runs by the earlier rank (a counting pass) and are compared with
// the last step's: while no collider came or went, by marking each rank's
// last partners; otherwise, both sorted by a second pass, by creation order,
// so a freed slot's pairs just vanish. The new pairs are the trigger-begin
// contacts, delivered in order of (earlier, later) creation. Keys carry each
// collider's enable epoch, so a collider disabled and enabled again starts
// new overlaps. The runs also give the per-collider partner lists in
// creation order (what overlaps() returns).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/physics/confinement.h"
#include "host/physics/shapes.h"
#include "host/physics/sweeps.h"
#include "host/physics/trigger_grid.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

class PhysicsSystem {
 public:
  // The world's system, created and hooked into the frame on first use.
  static PhysicsSystem& of(World& world);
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
  void add(Collider2D& c);
  void remove(Collider2D& c);
  void add(ArenaBounds& a);
  void remove(ArenaBounds& a);
  std::uint32_t nextEpoch() { return ++epochCounter_; }

  std::span<Collider* const> overlapsOf(const Collider& c);
  void setGravity(Vec3 g) { gravity_ = g; }
  Vec3 gravity() const { return gravity_; }
  const std::vector<TriggerContact>& lastContacts() const { return delivered_; }
  const std::vector<TriggerContact2D>& lastContacts2D() const { return delivered2D_; }
  const PhysicsStepTimes& lastStepTimes() const { return times_; }
  void setTimingSteps(bool on) { timing_ = on; }

  // One step of `dt` seconds, then the contacts; the frame's physics hook.
  void step(double dt);

  // RigidBody::moveAndSlide, on the shapes and the grid of the last step
  // (character_motion.cpp).
  SlideResult moveAndSlide(RigidBody& rb, Vec3 motion);
  // The arena that holds confined bodies now, if any (confinement.cpp).
  bool arenaNow(ArenaPlanes& out) const;

 private:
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
    int anyBody = -1;           // body it moves with, triggers included
    Vec3 staticCenter{1e30f};   // pose the static object was last given
    Quat staticRotation{0, 0, 0, 0};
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
    int layer = 0;
    std::uint32_t mask = kAllLayers;
  };
  // A trigger-begin contact found by the step, before delivery.
  struct Enter {
    Collider* a;  // created before b
    Collider* b;
    int slotA, slotB;
  };
  // Who a listed partner was: its creation order and enable epoch.
  struct PartnerKey {
    std::uint32_t creation, epoch;
  };
  struct RankPair {
    RankPair() {}  // left unset, as TriggerGrid::Candidate
    RankPair(std::uint32_t first, std::uint32_t second) : lo(first), hi(second) {}
    std::uint32_t lo, hi;  // creation ranks, lo < hi
  };

  struct Pair2D {
    std::uint64_t key;
    std::uint32_t loEpoch, hiEpoch;
    Collider2D* a;
    Collider2D* b;
    bool operator<(const Pair2D& o) const {
      if (key != o.key) return key < o.key;
      if (loEpoch != o.loEpoch) return loEpoch < o.loEpoch;
      return hiEpoch < o.hiEpoch;
    }
    bool sameKey(const Pair2D& o) const { return key == o.key && loEpoch == o.loEpoch && hiEpoch == o.hiEpoch; }
  };
  // Broadphase filter of the solids: which proxies may form pairs.
  struct SolidFilter : btOverlapFilterCallback {
    PhysicsSystem* sys = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  static bool layersMeet(int layerA, std::uint32_t maskA, int layerB, std::uint32_t maskB) {
    return (maskA & layerBit(layerB)) || (maskB & layerBit(layerA));
  }
  int findBodySlot(const Collider& c) const;
  void setOff(Collider& c, bool off);
  // An object's world position, rotation and scale, as its Transform gives them.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Poses of objects in a pass where no transform moves: a child's parent
  // part is worked out once for a run of siblings (a fighter's sight and hit box).
  // A child at its root parent's origin is placed without the parent's matrix,
  // which is then never worked out (originUnderRoot).
  struct ParentPoses {
    Pose of(const GameObject& g);
    const GameObject* last = nullptr;
    bool haveMatrix = false;
    bool haveOrigin = false;
    glm::mat4 matrix{1};
    Vec3 origin{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  WorldShape worldShapeOf(const Collider& c, Quat* rotation = nullptr) const;
  WorldShape worldShapeOf(const Collider& c, const Pose& pose, Quat* rotation = nullptr) const;
  // The same into `w`, in place: only the fields the collider's kind uses are written.
  void placeShape(const Collider& c, const Pose& pose, WorldShape& w) const;
  void applyMassProps(BodyRec& b);
  void updateSolidShape(ColliderRec& r);
  void syncCollidersBeforeStep();
  // Returns whether any dynamic body takes part: if none, Bullet has nothing to do.
  bool syncBodiesBeforeStep(float dt);
  // The solid colliders near `box` that a body of `layer`/`mask` (slot `self`) meets.
  void solidsNear(const Aabb& box, int self, int layer, std::uint32_t mask);
  void readBodiesAfterStep();
  // Confined bodies moved back inside the arena (confinement.cpp). Once the
  // sync has placed the colliders, every one of them as game code left it
  // (grown, moved), measured on those shapes; after the solver, the dynamic
  // ones as it left them.
  void confineBeforeStep();
  void confineAfterSolver();
  // Moves a confined body's object by `shift` and drops its speed outward
  // across the edges it was held at; before the step its colliders are placed
  // again where it now is, after the solver the solver is told.
  void moveConfined(BodyRec& b, Vec3 shift, bool afterSolver);
  void collectBlocking(bool stepped);
  void setBodyLive(BodyRec& b, bool live);
  void setStaticLive(ColliderRec& r, bool live);
  void rebuildCompound(BodyRec& b);
  // The compound's children moved and resized to their colliders, and the mass with them.
  void refreshChildren(BodyRec& b);
  btTransform childTransform(const BodyRec& b, const ColliderRec& r) const;
  void updateRanks();
  // This step's pairs under their earlier-created side, and the new ones among them.
  void diffPairs();
  // Every new pair into entered_, where the diff listed only the heard ones.
  void findEntered();
  // The overlaps() lists of the colliders asked about, or of all of them.
  void buildLists(bool all);
  // The collider the step saw in `slot` has been freed since.
  bool goneSinceStep(int slot) const;
  void findOverlaps();
  void deliver();
  // A new pair, to both sides' listeners.
  void deliverPair(RankPair p);
  void findOverlaps2D();
  void deliver2D();
  bool stillTakesPart(const Ref<Collider>& c) const;
  // A component on the collider's object (in `slot`) handles onTriggerEnter.
  // `now`: the world's component count, which a new listener changes.
  bool hears(int slot, std::uint64_t now);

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

  struct PairSide {
    Collider* collider;
    std::uint64_t creation;
  };
  std::vector<PairSide> sides_;  // per collider slot, as of this step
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
  // into found_.
  struct ExactTests final : TriggerGrid::CandidateSink {
    explicit ExactTests(PhysicsSystem& s) : sys(s) {}
    void take(int id, const int* others, std::size_t count) override;
    PhysicsSystem& sys;
    std::size_t accepted = 0;
  };
  bool ranksDirty_ = true;
  bool ranksMoved_ = true;  // the ranks were rebuilt since the last diff
  std::vector<int> byCreation_;        // collider slots in creation order
  std::vector<std::uint32_t> rankOf_;  // per slot, its place in byCreation_
  // Who overlaps whom at the end of the last step, for the colliders whose
  // overlaps() has been asked (for all, once an unasked one is): per slot, its
  // partners in creation order (adjStart_, adjLen_ into adjacency_, adjSlot_).
  // A collider freed since is dropped from a list when that list is next read.
  std::vector<int> adjStart_, adjLen_;
  struct ListSide {
    Collider* collider;
    int slot;
    int cursor;  // where its next earlier partner goes in adjacency_; -1: not listed
  };
  std::vector<ListSide> listSides_;  // per rank, while the lists are built
  std::vector<Collider*> adjacency_;
  std::vector<int> adjSlot_;                 // the partners' slots
  std::vector<char> asked_;                  // per slot: overlaps() asked since it was added
  bool listedAll_ = false;                   // every slot's list is built for this step
  std::uint64_t removals_ = 0;               // colliders freed so far
  std::uint64_t removalsAtStep_ = 0;         // ... as of the last step
  std::vector<std::uint64_t> listedAt_;      // per slot, removals_ when its list was last pruned
  // This step's overlapping pairs by creation rank: found_ as found (and
  // sorted by the later rank in a merge); partners_ their later ranks in runs
  // by the earlier one, each run starting at startLo_ (and lastPartners_ the
  // last step's); where each rank's run starts as the earlier side and as the later.
  std::vector<RankPair> found_, byLater_;
  std::vector<std::uint32_t> partners_, lastPartners_;
  // Each run of partners_ is in order too (after a merge); otherwise its
  // pairs are as found.
  bool runsSorted_ = true;
  std::vector<std::uint32_t> sortedRun_;  // buildLists scratch
  static std::uint64_t pairKey(const RankPair& p) { return (std::uint64_t{p.lo} << 32) | p.hi; }
  std::vector<std::uint32_t> startLo_, startHi_, rankCursor_;
  // Per rank, its collider's creation order and epoch: this step's (being
  // filled) and the last step's, which partners_ holds until the diff.
  std::vector<PartnerKey> keyOfRank_, prevKeyOfRank_;
  std::vector<std::uint8_t> sameEpoch_;  // per rank: its epoch is the last step's
  std::vector<std::uint32_t> prevStartLo_;  // startLo_ of the pairs in partners_ until the diff
  std::vector<std::uint32_t> lastStartLo_;  // ... of the last step's pairs, after it
  // Per rank, the mark of the last rank whose last partners it was among:
  // marks run from markBase_ + 1 up, a diff's ranks each their own.
  std::vector<std::uint32_t> marked_;
  std::uint32_t markBase_ = 0;
  // The new pairs, the first enterCount_ of entered_; only once
  // enteredKnown_ (the diff lists them only after a merge).
  std::vector<RankPair> entered_;
  std::size_t enterCount_ = 0;
  bool enteredKnown_ = false;
  // Of those, the ones with a listener on either side (first heardCount_),
  // as per rank listensOfRank_ said when the world had listensAt_ components.
  std::vector<RankPair> heard_;
  std::size_t heardCount_ = 0;
  std::vector<std::uint8_t> listensOfRank_;
  std::uint64_t listensAt_ = 0;
  std::vector<TriggerContact> delivered_;
  // Per collider slot: twice the world's component count when last looked
  // at, plus one if a component on its object handles onTriggerEnter. 0: never.
  std::vector<std::uint64_t> hears_;

  std::vector<ArenaBounds*> arenas_;  // in the order made
  ArenaPlanes arena_;                 // the one holding bodies in this step...
  bool arenaOn_ = false;              // ...if any
  std::vector<Collider2D*> rects_;  // null: a free slot
  std::vector<Collider2D*> liveRects_;
  std::vector<int> freeRects_;
  std::vector<Pair2D> pairs2D_, scratch2D_, enters2D_;
  std::vector<TriggerContact2D> delivered2D_;

  PhysicsStepTimes times_;
  bool timing_ = false;

  std::vector<int> kinematicToWrite_;  // body slots, while syncing bodies
  std::vector<MovingCapsule> movers_;  // moveAndSlide scratch
  WorldShape moverShape_;
  std::vector<int> nearby_;
};

}  // namespace bf
