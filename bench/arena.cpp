// The arena-fight workload (shared/bench/ARENA.md) on our engine: fighters are
// objects with components, kinematic bodies walking with moveAndSlide, and
// colliders and trigger contacts as the game uses them. Prints
// `N=<n> frames=<f> us_per_frame=<median> kills=<k>` and, on a second line,
// the median split of a frame.
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

using namespace bf;

constexpr int kWorldLayer = 0;
constexpr int kFighterLayer = 1;
// Holds the sight and hit-box triggers. No collider's detect mask names this layer, so the
// triggers detect fighter bodies and nothing is set to detect them.
constexpr int kSensorLayer = 2;
constexpr float kSpeed = 4.0f;
constexpr int kAttackWindow = 12;
constexpr int kCooldown = 60;
// These frames run in full but their times are dropped, so the loop makes this many more calls to
// runFrame than the frames asked for.
constexpr int kWarmup = 60;

// ARENA.md's float draw: two 32-bit outputs per float.
float draw(Random& r, float lo, float hi) {
  // Both outputs are drawn before either is looked at, so a float uses up two even when the first
  // is zero and the random stream stays in step.
  std::uint32_t u1 = r.nextU32();
  std::uint32_t u2 = r.nextU32();
  // The leading zeros of u1 choose the power of two and u2 fills in the digits: no leading zeros
  // gives 0.5 to 1, one gives 0.25 to 0.5. Zero is handled apart because __builtin_clz(0) is
  // undefined. Rounding to float can give exactly 1, so hi itself can come out.
  float f = u1 == 0 ? 0.0f : std::ldexp(static_cast<float>(u2 | 0x80000001u), -32 - __builtin_clz(u1));
  return lo + (hi - lo) * f;
}

class Fighter;

struct Hit {
  int killer, victim;
  // Orders by killer, then victim, so the outcome of a frame does not hang on the order in which
  // the contacts were delivered.
  bool operator<(const Hit& o) const { return killer != o.killer ? killer < o.killer : victim < o.victim; }
};

// What the referee and the fighters share: one per world.
struct Arena {
  // Indexed by the fighter's index, which Hit stores. buildArena must therefore append in index
  // order.
  std::vector<Fighter*> fighters;
  std::vector<Hit> hits;
  int frame = 0;
  long kills = 0;
};

class Fighter final : public Component {
 public:
  static constexpr const char* kClassName = "Fighter";
  Fighter(Arena& arena, int index) : arena_(&arena), index_(index) {}

  int index() const { return index_; }
  // Starts at -1 because Arena::frame starts at 0: a fighter that has not died never matches the
  // current frame.
  int diedFrame = -1;

  // Must come before spawn and the first update, as both use these pointers without a check.
  void wire(RigidBody& rb, Collider& sight, Collider& hitBox) {
    rb_ = &rb;
    sight_ = &sight;
    hitBox_ = &hitBox;
  }

  // Serves both the first placement and the return after a death. The draws run x, z, angle, and
  // changing that order changes the run a seed gives. The range of 29 keeps the centre one unit
  // inside the walls, whose inner faces are at 30.
  void spawn(Random& rng) {
    float x = draw(rng, -29, 29);
    float z = draw(rng, -29, 29);
    float a = draw(rng, 0, 6.28318530718f);
    scale_ = 1;
    transform().setLocalScale(Vec3(1));
    transform().setPosition({x, 1.01f, z});
    kills_ = 0;
    heading_ = {std::sin(a), 0, std::cos(a)};
    attack_ = 0;
    cooldown_ = 0;
    hitBox_->setEnabled(false);
  }

  void grow() {
    ++kills_;
    // Fourteen kills bring the scale to about 1.98 and the fifteenth is cut to exactly 2, so from
    // then on the equality test below returns early.
    float s = std::min(2.0f, scale_ * 1.05f);
    if (s == scale_) return;
    Vec3 p = transform().position();
    // Raises the centre by the growth in scale so that the feet stay level: from 1 to 1.05 it goes
    // up 0.05.
    transform().setPosition({p.x, p.y + (s - scale_), p.z});
    transform().setLocalScale(Vec3(s));
    scale_ = s;
  }

  void update() override {
    if (attack_ > 0) {
      // An attack begun in update t closes in t+12 and sets the cooldown, which first drops in
      // t+13 and reaches zero in t+72. The next attack can start in that same update.
      if (--attack_ == 0) {
        hitBox_->setEnabled(false);
        cooldown_ = kCooldown;
      }
    } else if (cooldown_ > 0) {
      --cooldown_;
    }

    // Fighters are roots: their local position is their world position, read
    // without the call through the hierarchy.
    assert(!gameObject().parent());
    Vec3 here = transform().localPosition();
    const GameObject* target = nullptr;
    Vec3 targetAt{0};
    float best = 0;
    for (Collider* c : sight_->overlaps()) {
      // The sight detects the fighter layer only, and never its own body:
      // every partner is another fighter's body, on the fighter's root.
      assert(c->layer() == kFighterLayer && &c->gameObject() != &gameObject() && !c->gameObject().parent());
      const GameObject& g = c->gameObject();
      Vec3 at = g.transform().localPosition();
      float dist = std::sqrt((at.x - here.x) * (at.x - here.x) + (at.z - here.z) * (at.z - here.z));
      // The strict comparison keeps the first of two equally near fighters, so the order of
      // overlaps() settles ties.
      if (!target || dist < best) {
        target = &g;
        targetAt = at;
        best = dist;
      }
    }

    Vec3 velocity{0};
    if (target) {
      Vec3 d = targetAt - here;
      d.y = 0;
      // Both d and best are horizontal, so the quotient is a unit vector. When two fighters stand
      // on the same spot the old facing is kept, which avoids dividing by zero.
      if (best > 0.0001f) {
        facing_ = d / best;
        if (best > 1.5f * scale_) velocity = facing_ * kSpeed;
      }
      // The reach grows with the fighter, from 1.5 at scale 1 to 3 at scale 2. It is the same
      // limit at which the chase above stops, so a fighter attacks standing still.
      if (best <= 1.5f * scale_ && attack_ == 0 && cooldown_ == 0) {
        attack_ = kAttackWindow;
        hitBox_->setEnabled(true);
      }
    } else {
      facing_ = heading_;
      velocity = heading_ * kSpeed;
    }
    transform().setRotation(math::lookRotation(facing_, {0, 1, 0}, transform().rotation()));
    SlideResult moved = rb_->moveAndSlide(velocity * static_cast<float>(world().time().deltaTime));
    // Wandering into a wall: turn back.
    if (!target && (moved.hitLayers & layerBit(kWorldLayer))) heading_ = -heading_;
  }

 private:
  Arena* arena_;
  int index_;
  float scale_ = 1;
  Vec3 facing_{0, 0, 1};
  Vec3 heading_{0, 0, 1};
  int attack_ = 0;
  int cooldown_ = 0;
  int kills_ = 0;
  RigidBody* rb_ = nullptr;
  Collider* sight_ = nullptr;
  Collider* hitBox_ = nullptr;
};

// On the hit-box object: every fighter body it starts to overlap is a hit.
class HitBox final : public Component {
 public:
  static constexpr const char* kClassName = "HitBox";
  HitBox(Arena& arena, int owner) : arena_(&arena), owner_(owner) {}
  // Only records the hit. Respawning and growth wait for the Referee, which sees the hits of a
  // step together and can order them.
  void onTriggerEnter(Collider& other) override {
    if (other.layer() != kFighterLayer) return;
    if (const Fighter* f = other.gameObject().getComponent<Fighter>()) arena_->hits.push_back({owner_, f->index()});
  }

 private:
  Arena* arena_;
  int owner_;
};

// Created before the fighters, so its update runs first: resolves the last step's hits.
class Referee final : public Component {
 public:
  static constexpr const char* kClassName = "Referee";
  explicit Referee(Arena& arena) : arena_(&arena) {}
  void update() override {
    Arena& a = *arena_;
    std::sort(a.hits.begin(), a.hits.end());
    for (const Hit& h : a.hits) {
      Fighter* k = a.fighters[static_cast<std::size_t>(h.killer)];
      Fighter* v = a.fighters[static_cast<std::size_t>(h.victim)];
      // A fighter dies at most once a frame, and once dead it scores no more in that frame. If 0
      // and 1 hit each other, (0,1) sorts first: 1 respawns, and (1,0) is skipped because its
      // killer has just died.
      if (k->diedFrame == a.frame || v->diedFrame == a.frame) continue;
      v->diedFrame = a.frame;
      // Respawns draw from the world's shared generator, so the sorted order of the hits also
      // decides who gets which position.
      v->spawn(world().random());
      k->grow();
      ++a.kills;
    }
    a.hits.clear();
    ++a.frame;
  }

 private:
  Arena* arena_;
};

// Takes two opposite corners. The floor, from (-30,-1,-30) to (30,0,30), becomes a 60 by 1 by 60
// box centred at (0,-0.5,0).
void addStatic(World& w, const char* name, Vec3 min, Vec3 max) {
  GameObject& g = w.createObject(name);
  g.transform().setPosition((min + max) * 0.5f);
  auto& c = g.addComponent<BoxCollider>(max - min);
  c.setLayer(kWorldLayer);
  c.setDetectMask(layerBit(kWorldLayer) | layerBit(kFighterLayer));
}

void buildArena(World& w, Arena& arena, int n) {
  GameObject& ref = w.createObject("Referee");
  ref.addComponent<Referee>(arena);
  addStatic(w, "Floor", {-30, -1, -30}, {30, 0, 30});
  addStatic(w, "WallS", {-31, 0, -31}, {31, 2, -30});
  addStatic(w, "WallN", {-31, 0, 30}, {31, 2, 31});
  addStatic(w, "WallW", {-31, 0, -30}, {-30, 2, 30});
  addStatic(w, "WallE", {30, 0, -30}, {31, 2, 30});
  for (int i = 0; i < n; ++i) {
    GameObject& root = w.createObject("Fighter");
    auto& body = root.addComponent<CapsuleCollider>(0.5f, 2.0f);
    body.setLayer(kFighterLayer);
    body.setDetectMask(layerBit(kWorldLayer) | layerBit(kFighterLayer));
    auto& rb = root.addComponent<RigidBody>();
    rb.setKinematic(true);  // walks with moveAndSlide
    auto& fighter = root.addComponent<Fighter>(arena, i);

    GameObject& sightObj = w.createObject("Sight", &root);
    auto& sight = sightObj.addComponent<SphereCollider>(6.0f);
    sight.setTrigger(true);
    sight.setLayer(kSensorLayer);
    sight.setDetectMask(layerBit(kFighterLayer));

    GameObject& hitObj = w.createObject("HitBox", &root);
    auto& hit = hitObj.addComponent<BoxCollider>(Vec3{1, 1, 1.5f});
    // With a length of 1.5 the box spans 0.5 to 2 along local z, so it begins where the capsule's
    // radius ends.
    hit.setCenter({0, 0, 1.25f});
    hit.setTrigger(true);
    hit.setLayer(kSensorLayer);
    hit.setDetectMask(layerBit(kFighterLayer));
    hitObj.addComponent<HitBox>(arena, i);

    fighter.wire(rb, sight, hit);
    arena.fighters.push_back(&fighter);
    fighter.spawn(w.random());
  }
}

// Takes a copy because it sorts. An even count gives the mean of the two middle values.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

int usage() {
  std::fprintf(stderr, "usage: arena --fighters N --frames F --seed S\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 200, frames = 300;
  unsigned long long seed = 1;
  // Options come in name and value pairs, so a name at the end with no value after it is a usage
  // error.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    char* end = nullptr;
    unsigned long long v = std::strtoull(argv[++i], &end, 10);
    if (!end || *end != '\0') return usage();
    if (a == "--fighters") n = static_cast<int>(v);
    else if (a == "--frames") frames = static_cast<int>(v);
    else if (a == "--seed") seed = v;
    else return usage();
  }
  if (n < 1 || frames < 1) return usage();

  WorldConfig config;
  config.name = "arena";
  config.seed = seed;
  config.logToConsole = false;
  World world(config);
  Arena arena;
  buildArena(world, arena, n);
  physics::timeSteps(world, true);  // the split of each frame

  std::vector<double> total, simulate, overlaps, delivery, rest;
  total.reserve(static_cast<std::size_t>(frames));
  for (int f = 0; f < kWarmup + frames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    world.runFrame();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (f < kWarmup) continue;
    const PhysicsStepTimes& st = physics::lastStepTimes(world);
    total.push_back(us);
    simulate.push_back(st.simulate * 1e6);
    overlaps.push_back(st.overlaps * 1e6);
    delivery.push_back(st.delivery * 1e6);
    // What is left of the wall time after the three physics parts, which are in seconds and are
    // scaled to microseconds.
    rest.push_back(us - (st.simulate + st.overlaps + st.delivery) * 1e6);
  }
  // The kill count includes the warm-up frames, while the medians do not.
  std::printf("N=%d frames=%d us_per_frame=%.1f kills=%ld\n", n, frames, median(total), arena.kills);
  // Each median is taken on its own, so the four parts need not add up to us_per_frame.
  std::printf("split_us simulate=%.1f overlaps=%.1f delivery=%.1f logic_and_rest=%.1f\n", median(simulate),
              median(overlaps), median(delivery), median(rest));
  return 0;
}
