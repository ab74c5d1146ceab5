#pragma once
// The real level scene with a layout of the test's own: a wide open floor, its
// rivals built from the real templates by the level builder, the real player
// at the centre, and effect pools that record every take (none once `poolEmpty`).
// The level is held paused, as before play, so nothing moves until a test says.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/enemy_movement.h"
#include "actors/monster_movement.h"
#include "actors/player_movement.h"
#include "actors/shared_effects.h"
#include "base/layers.h"
#include "content/level_builder.h"
#include "content/level_layout.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "pool_recorder.h"
#include "support/game_fixture.h"

namespace bf::test {

class LayoutLevels final : public LevelSource {
 public:
  LayoutLevels(World& w, LevelLayout layout) : world_(w), layout_(std::move(layout)) {}
  Result createLevel(int n) override {
    layout_.level = n;
    return {&buildLevel(world_, layout_), {}};
  }

 private:
  World& world_;
  LevelLayout layout_;
};

// A rival of the layout: where it stands (layout coordinates), which way it
// faces, its weapon kind and whether it is among.
inline LayoutRival rivalAt(Vec3 at, float facing = 0, int role = 1, bool among = false) {
  LayoutRival r;
  r.position = at;
  r.facing = facing;
  r.role = role;
  r.isAmong = among;
  return r;
}

// A slime monster of the layout: where it stands, which way it faces, its kind.
inline LayoutMonster monsterAt(Vec3 at, float facing = 0, int kind = 1) {
  LayoutMonster m;
  m.position = at;
  m.facing = facing;
  m.kind = kind;
  return m;
}

// A wide open floor holding these opponents.
inline LevelLayout openFloor(std::vector<LayoutRival> rivals, std::vector<LayoutMonster> monsters = {}) {
  LevelLayout layout;
  layout.floorSize = {80, 80};
  layout.opponents = std::move(rivals);
  layout.monsters = std::move(monsters);
  return layout;
}

inline bool active(const ObjectRef& o) { return o.get() && o->activeSelf(); }

inline void expectScale(const GameObject& g, float s, const std::string& what) {
  const Vec3 got = g.transform().localScale();
  EXPECT_NEAR(got.x, s, 1e-4f) << what;
  EXPECT_NEAR(got.y, s, 1e-4f) << what;
  EXPECT_NEAR(got.z, s, 1e-4f) << what;
}

// Everything a death leaves the same on any roaming fighter, whoever the killer.
template <class Fighter>
void expectFighterCorpse(Fighter& v, const std::string& what) {
  EXPECT_TRUE(v.isThisObjectDie) << what;
  EXPECT_TRUE(v.lockedmove) << what;
  EXPECT_TRUE(v.rb->isKinematic()) << what;
  EXPECT_FALSE(v.boxcollider->enabled()) << what;
  EXPECT_FALSE(componentOf<OffScreenIndicator>(v.gameObject()).enabled()) << what << ": the arrow must go";
  EXPECT_TRUE(active(v.Blood)) << what;
  EXPECT_FALSE(active(v.HitboxSight)) << what;
  EXPECT_FALSE(active(v.HitboxDame)) << what;
}

struct RivalFixture : GameFixture, PoolRecorder {
  explicit RivalFixture(std::vector<LayoutRival> rivals, std::uint64_t seed = 1,
                        std::vector<LayoutMonster> monsters = {})
      : RivalFixture(seed, openFloor(std::move(rivals), std::move(monsters))) {}
  // Any layout of the test's own (the seed first, so that it reads apart from the lists).
  RivalFixture(std::uint64_t seed, const LevelLayout& layout) : GameFixture(false, seed) {
    world->setService<LevelSource>(std::make_unique<LayoutLevels>(*world, layout));
    levels = nullptr;  // the fake source is gone
    install(*world);
    startLevel();
  }

  EnemyMovement& rival(int i) {
    return static_cast<EnemyMovement&>(*world->componentsOfClass(EnemyMovement::kClassName).at(static_cast<std::size_t>(i)));
  }
  GameObject& body(int i) { return rival(i).gameObject(); }
  MonsterMovement& monster(int i) {
    return static_cast<MonsterMovement&>(
        *world->componentsOfClass(MonsterMovement::kClassName).at(static_cast<std::size_t>(i)));
  }
  PlayerMovement& pm() { return *gm().playerMovement(); }
  GameObject& player() { return pm().gameObject(); }
  PlayerMovement::Shared& stats() { return world->shared<PlayerMovement>(); }
  double now() const { return world->time().gameTime; }
  // Times a clip was played once on a source, so far.
  int plays(const std::string& clip) const {
    int n = 0;
    for (const SoundPlay& p : Audio::of(*world).record())
      if (p.kind == SoundPlay::Kind::OneShot && p.clip == clip) ++n;
    return n;
  }
  // A solid body of the fighter layer with this tag, standing at `at`.
  GameObject& fighterBody(const std::string& tag, Vec3 at) {
    GameObject& g = world->createObject("Stranger");
    g.setTag(tag);
    g.transform().setPosition(at);
    g.addComponent<BoxCollider>(Vec3{1, 1, 1}).setLayer(layers::fighterBody);
    return g;
  }

};

}  // namespace bf::test
