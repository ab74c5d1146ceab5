/*
 * Builds levels from hand-made layouts in a test world, checks the object tree that comes out,
 * then runs frames to see the built parts act on each other. One small arena serves as the base; a
 * second layout adds pads, props, coins and options to it, and a test that needs something else
 * changes its own copy before building. Places in a layout are relative to the level's root, so
 * checks in world space add the layout's position first. Structure can be read straight after the
 * build, while triggers, hops and following need frames to run.
 */
#include "content/level_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/coin.h"
#include "actors/destroyable_object_script.h"
#include "actors/enemy_movement.h"
#include "actors/explosive.h"
#include "actors/monster_movement.h"
#include "actors/pet_enemy.h"
#include "actors/rival_info.h"
#include "actors/teleport.h"
#include "base/layers.h"
#include "base/scene_names.h"
#include "base/tags.h"
#include "content/level_layout.h"
#include "content/monster_template.h"
#include "content/pet_templates.h"
#include "content/rival_template.h"
#include "flow/game_manager.h"
#include "flow/level_info.h"
#include "flow/total_en_count.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "support/test_world.h"

namespace bf {
namespace {

// A small arena away from the origin, so local and world places differ.
LevelLayout smallLayout() {
  LevelLayout l;
  l.level = 7;
  l.position = {100, 0, -50};
  l.floorSize = {10, 12};
  // Each outer wall's inner face lies on the floor's edge: WallNorth is centred at z 6.5 and 1
  // deep, so it starts at 6, half of the floor's 12. Its band spans z 4.95 to 5.95, just in front
  // of it. The obstacle's band is 3.5 wide around a 1.5 body, so it reaches 1 further out on each
  // side.
  l.walls = {
      {"WallNorth", {{0, 1.5f, 6.5f}, {12, 3, 1}}, {{0, 1.3f, 5.45f}, {10, 2.5f, 1}}},
      {"WallSouth", {{0, 1.5f, -6.5f}, {12, 3, 1}}, {{0, 1.3f, -5.45f}, {10, 2.5f, 1}}},
      {"WallEast", {{5.5f, 1.5f, 0}, {1, 3, 12}}, {{4.45f, 1.3f, 0}, {1, 2.5f, 12}}},
      {"WallWest", {{-5.5f, 1.5f, 0}, {1, 3, 12}}, {{-4.45f, 1.3f, 0}, {1, 2.5f, 12}}},
      {"Obstacle1", {{2, 1.5f, 2}, {1.5f, 3, 1.5f}}, {{2, 1.3f, 2}, {3.5f, 2.5f, 3.5f}}},
  };
  // Position, facing, role, skin and isAmong, in that order. Tests below pick rivals by their
  // place in this list, so adding or reordering entries changes which rival they look at and the
  // count of 3 they expect.
  l.opponents = {{{-2, 0, -3}, 90, 2, 7}, {{2, 0, -3}, 180, 5, 31}, {{-2, 0, 3}, 0, 1, 0, true}};
  return l;
}

// Compares by distance, not by equality: world places are sums of floats and may differ in the
// last digits.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

TEST(LevelBuilder, BuildsTheNamedTreeWithStaticWallsTriggerBandsAndOneRivalPerOpponent) {
  auto world = test::makeWorld();
  LevelLayout layout = smallLayout();
  GameObject& root = buildLevel(*world, layout);

  EXPECT_EQ(root.name(), "Level7");
  EXPECT_EQ(root.parent(), nullptr);
  expectNear(root.transform().position(), layout.position, "root");
  EXPECT_EQ(world->find("Level7"), &root);

  // The lookup goes through the root, so a floor belonging to another level in the same world
  // could not satisfy it.
  Transform* floor = root.transform().find("Floor");
  ASSERT_NE(floor, nullptr);
  auto* floorBox = floor->gameObject().getComponent<BoxCollider>();
  ASSERT_NE(floorBox, nullptr);
  EXPECT_FALSE(floorBox->isTrigger());
  EXPECT_EQ(floorBox->size(), Vec3(10, 1, 12));
  // The box is 1 thick and the root stands at y 0, so the floor's centre has to be at y -0.5 for
  // its top to come out at 0.
  EXPECT_FLOAT_EQ(floor->position().y + floorBox->size().y / 2, 0) << "the floor's top is the layout's y = 0";

  for (const LayoutWall& w : layout.walls) {
    Transform* wall = root.transform().find(w.name);
    ASSERT_NE(wall, nullptr) << w.name;
    auto* box = wall->gameObject().getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << w.name;
    EXPECT_FALSE(box->isTrigger()) << w.name << " must be solid";
    EXPECT_EQ(box->size(), w.body.size);
    EXPECT_EQ(box->layer(), layers::world);
    expectNear(wall->position(), layout.position + w.body.center, w.name);

    // Exactly one child, so child(0) below can only be the band.
    ASSERT_EQ(wall->childCount(), 1) << w.name;
    GameObject& band = wall->child(0)->gameObject();
    EXPECT_EQ(band.tag(), tags::turn180) << w.name;
    auto* bandBox = band.getComponent<BoxCollider>();
    ASSERT_NE(bandBox, nullptr);
    EXPECT_TRUE(bandBox->isTrigger()) << w.name << "'s band must be a trigger";
    EXPECT_EQ(bandBox->size(), w.band.size);
    // Without this bit in its mask the band would not hear a rival's body, and the rival would get
    // no signal to turn.
    EXPECT_NE(bandBox->detectMask() & layerBit(layers::fighterBody), 0u);
    // The band is the wall's child, yet the layout gives its centre relative to the root, not to
    // the wall. WallNorth's band belongs at world z -50 + 5.45 = -44.55; adding the wall's own 6.5
    // as well would put it outside the arena.
    expectNear(band.transform().position(), layout.position + w.band.center, w.name + " band");
  }
  // Counted over the whole world, so a stray band that hangs under no wall shows up too.
  EXPECT_EQ(world->findAllWithTag(tags::turn180).size(), layout.walls.size());
  // Nothing of the arena may move: no solid of it belongs to a body.
  for (BoxCollider* c : root.getComponentsInChildren<BoxCollider>())
    if (!c->gameObject().transform().isChildOf(*root.transform().find("Enemies"))) {
      EXPECT_EQ(c->attachedRigidBody(), nullptr) << c->gameObject().name();
    }

  Transform* enemies = root.transform().find("Enemies");
  ASSERT_NE(enemies, nullptr);
  EXPECT_NE(enemies->gameObject().getComponent<TotalEnCount>(), nullptr);
  // The rivals are built in layout order, which lets the loop match child i with opponent i. It
  // must be an assertion: with fewer children or more, the indexing below would not line up.
  ASSERT_EQ(enemies->childCount(), static_cast<int>(layout.opponents.size()));
  EXPECT_EQ(world->findAllWithTag(tags::enemy).size(), layout.opponents.size());
  for (int i = 0; i < enemies->childCount(); ++i) {
    const LayoutRival& want = layout.opponents[static_cast<std::size_t>(i)];
    GameObject& rival = enemies->child(i)->gameObject();
    std::string what = "opponent " + std::to_string(i);
    EXPECT_EQ(rival.name(), rivalTemplateName(want.role, want.skin)) << what;
    EXPECT_EQ(rival.tag(), tags::enemy) << what;
    expectNear(rival.transform().position(), layout.position + want.position, what);
    // Facing is in degrees about the y axis, with 0 looking along +z. A facing of 90 gives forward
    // (1, 0, 0), and 180 gives (0, 0, -1).
    float yaw = glm::radians(want.facing);
    expectNear(rival.transform().forward(), {std::sin(yaw), 0, std::cos(yaw)}, what + " facing");

    auto* info = rival.getComponent<RivalInfo>();
    ASSERT_NE(info, nullptr) << what;
    EXPECT_EQ(info->role, want.role) << what;
    EXPECT_EQ(info->skin, want.skin) << what;
    auto* box = rival.getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << what;
    EXPECT_FALSE(box->isTrigger()) << what;
    EXPECT_EQ(box->layer(), layers::fighterBody);
    auto* body = rival.getComponent<RigidBody>();
    ASSERT_NE(body, nullptr) << what;
    // Driven by velocity: a kinematic body would not move.
    EXPECT_FALSE(body->isKinematic()) << what;
    // The solid box must belong to the rival's own body, or the body would move and leave its
    // collider behind.
    EXPECT_EQ(box->attachedRigidBody(), body);
    auto* em = rival.getComponent<EnemyMovement>();
    ASSERT_NE(em, nullptr) << what;
    EXPECT_EQ(em->isAmong, want.isAmong) << what;
  }
}

TEST(LevelBuilder, RivalInfoIsReachableByName) {
  // The script runner's dump and the later behaviour read it through the table.
  auto world = test::makeWorld();
  // Child 1 is the layout's second opponent, the one with role 5 and skin 31. Both numbers differ
  // from those of the other two, so reading the wrong rival fails.
  GameObject& root = buildLevel(*world, smallLayout());
  Component* info = root.transform().find("Enemies")->child(1)->gameObject().getComponent<RivalInfo>();
  ASSERT_NE(info, nullptr);
  const ClassInfo& cls = info->classInfo();
  ASSERT_NE(cls.findField("role"), nullptr);
  ASSERT_NE(cls.findField("skin"), nullptr);
  // std::get<int> pins the type as well as the value: a field exposed as something other than an
  // int fails here.
  EXPECT_EQ(std::get<int>(test::found(cls.findField("role")).get(*info)), 5);
  EXPECT_EQ(std::get<int>(test::found(cls.findField("skin")).get(*info)), 31);
}

TEST(LevelBuilder, WithoutAControllerTheCountingContainerStartsQuietly) {
  auto world = test::makeWorld();
  GameObject& root = buildLevel(*world, smallLayout());
  // Checked before and after the frames: the container has to cope with having no manager, and
  // must not bring one into being.
  ASSERT_EQ(GameManager::instanceIn(*world), nullptr);
  world->runFrames(2);
  EXPECT_TRUE(world->contentErrors().empty());
  EXPECT_EQ(GameManager::instanceIn(*world), nullptr);
  EXPECT_EQ(root.transform().find("Enemies")->childCount(), 3);
}

// The layout's monsters come after its rivals under the same container, each
// where and as the layout says: the container counts them as opponents.
TEST(LevelBuilder, PutsTheMonstersBesideTheRivalsUnderTheEnemyContainer) {
  auto world = test::makeWorld();
  LevelLayout layout = smallLayout();
  // The two differ in kind, height and the sign of their facing, so a value swapped between them
  // or dropped is noticed.
  layout.monsters = {{{1, 0, -1}, 90, 3}, {{-3, 0.5f, 4}, -45, 1}};
  GameObject& root = buildLevel(*world, layout);
  Transform& enemies = *root.transform().find("Enemies");
  // Three rivals and two monsters. The monsters take children 3 and 4, hence the 3 + i below.
  ASSERT_EQ(enemies.childCount(), 5);
  for (std::size_t i = 0; i < layout.monsters.size(); ++i) {
    const LayoutMonster& want = layout.monsters[i];
    GameObject& m = enemies.child(static_cast<int>(3 + i))->gameObject();
    EXPECT_EQ(m.name(), monsterTemplateName(want.kind)) << i;
    EXPECT_EQ(m.tag(), tags::monster) << i;
    EXPECT_NE(m.getComponent<MonsterMovement>(), nullptr) << i;
    // The local place equals the layout's own numbers, so neither the container nor anything
    // between it and the root may add an offset.
    EXPECT_LT(glm::length(m.transform().localPosition() - want.position), 1e-4f) << i;
    // The dot product of two unit vectors is 1 when they point the same way. Comparing directions
    // avoids comparing angles, where -45 and 315 mean the same turn.
    EXPECT_NEAR(glm::dot(m.transform().forward(), math::euler(0, want.facing, 0) * Vec3{0, 0, 1}), 1, 1e-4f) << i;
  }
  EXPECT_EQ(world->findAllWithTag(tags::monster).size(), 2u);
  world->runFrames(1);
  EXPECT_TRUE(world->contentErrors().empty());
}

// A rival's pet stands beside the enemy container, never in it (it is no
// opponent), starts at its rival's offset and trots after it once play moves it.
TEST(LevelBuilder, PutsEachPetBesideItsRivalOutsideTheEnemyContainer) {
  auto world = test::makeWorld();
  LevelLayout layout = smallLayout();
  // Each entry is a rival's place in the opponents list, then a pet number. The rivals are named
  // out of order, so pets handed out simply by position would land on the wrong ones.
  layout.pets = {{2, 5}, {0, 1}};
  GameObject& root = buildLevel(*world, layout);
  Transform& enemies = *root.transform().find("Enemies");
  EXPECT_EQ(enemies.childCount(), 3) << "the pets are not counted as opponents";
  std::vector<PetEnemy*> pets;
  // The lookup by class name is what makes the static_cast valid: each component in the list is a
  // PetEnemy.
  for (Component* c : world->componentsOfClass(PetEnemy::kClassName)) pets.push_back(static_cast<PetEnemy*>(c));
  ASSERT_EQ(pets.size(), 2u);
  for (std::size_t i = 0; i < pets.size(); ++i) {
    SCOPED_TRACE(i);
    const LayoutPet& want = layout.pets[i];
    GameObject& pet = pets[i]->gameObject();
    GameObject& rival = enemies.child(want.rival)->gameObject();
    EXPECT_EQ(pet.name(), petTemplateName(want.pet));
    EXPECT_EQ(pet.parent(), &root);
    // The link to the rival is an object reference, not the hierarchy, since the pet's parent is
    // the level's root.
    EXPECT_EQ(pets[i]->CharParent.get(), &rival);
    expectNear(pet.transform().position(), rival.transform().position() + Vec3{2, 0, 2}, "the pet's start");
  }
  world->runFrames(1);
  // Its rival is moved off (by hand, its own steering held); within a few
  // re-aims the pet stands at its new offset, to within the little its rival's
  // body still shifts on the floor.
  GameObject& rival = enemies.child(2)->gameObject();
  rival.getComponent<EnemyMovement>()->setEnabled(false);
  // Read after the first frame, so the distance below measures only what the pet does once its
  // rival has been moved.
  const Vec3 petStart = pets[0]->gameObject().transform().position();
  // The shift is (-1, 0, 1), about 1.41 long. The pet therefore has to cover more than 1.2 of it,
  // and its end place is measured against where the rival stands by then.
  rival.transform().setPosition(rival.transform().position() + Vec3{-1, 0, 1});
  world->runFrames(150);
  const Vec3 petNow = pets[0]->gameObject().transform().position();
  EXPECT_GT(glm::length(petNow - petStart), 1.2f) << "it followed";
  EXPECT_LT(glm::length(petNow - (rival.transform().position() + Vec3{2, 0, 2})), 0.15f) << "to its offset";
  EXPECT_TRUE(world->contentErrors().empty());
}

// The floor's edges hold the rivals, however big they grow and wherever they
// are put: a rival shoved out past a wall, and one grown deep into a corner.
TEST(LevelBuilder, TheArenaHoldsItsRivalsOnTheFloor) {
  auto world = test::makeWorld();
  LevelLayout layout = smallLayout();
  GameObject& root = buildLevel(*world, layout);
  auto* bounds = root.getComponent<ArenaBounds>();
  ASSERT_NE(bounds, nullptr);
  // The layout's floor size is x by z held in a Vec2, so its y is the arena's depth. The z check
  // below uses it that way.
  EXPECT_EQ(bounds->size(), layout.floorSize);
  Transform& enemies = *root.transform().find("Enemies");
  // One frame runs first; the body is then expected to be confined already, before it is pushed
  // out.
  world->runFrame();
  GameObject& shoved = enemies.child(0)->gameObject();
  GameObject& grown = enemies.child(1)->gameObject();
  ASSERT_TRUE(test::componentOf<RigidBody>(shoved).confined());
  // 30 along x, where the floor ends at 5: far past the wall, so blocking by the wall's collider
  // alone would not bring it back.
  shoved.transform().setPosition(layout.position + Vec3(30, 0, 0));
  // At half width 2.1 this place sticks out on both axes: 4 + 2.1 is 6.1 against 5, and 5.5 + 2.1
  // is 7.6 against 6. The centre has to come in to at most 2.9 in x and 3.9 in z.
  grown.transform().setPosition(layout.position + Vec3(4, 0, -5.5f));
  grown.transform().setLocalScale(Vec3(6));  // half width 2.1, more than a third of the floor
  for (int i = 0; i < 30; ++i) {
    world->runFrame();
    // Checked after each of the 30 frames, so a rival that leaves the floor for one frame and
    // returns fails too.
    for (GameObject* g : {&shoved, &grown}) {
      const Vec3 p = g->transform().position() - layout.position;
      const float half = kRivalHalfWidth * g->transform().localScale().x;
      EXPECT_LE(std::abs(p.x) + half, layout.floorSize.x / 2 + 1e-3f) << g->name() << " frame " << i;
      EXPECT_LE(std::abs(p.z) + half, layout.floorSize.y / 2 + 1e-3f) << g->name() << " frame " << i;
    }
  }
}

TEST(LevelBuilder, TwoLevelsInOneWorldShareTheTemplate) {
  auto world = test::makeWorld();
  buildLevel(*world, smallLayout());
  LevelLayout other = smallLayout();
  // Only the number differs, so the two arenas overlap in space. That does no harm as no frame is
  // run, and the roots still get different names.
  other.level = 8;
  GameObject& second = buildLevel(*world, other);
  // Searched under the second root: its container has its own three rivals and has not gathered
  // the first level's. The tag count is over the world, hence 6.
  EXPECT_EQ(second.transform().find("Enemies")->childCount(), 3);
  EXPECT_EQ(world->findAllWithTag(tags::enemy).size(), 6u);
}

// Names the walls whose Turn180 bands the rival's body met, as its behaviour will
// hear them.
class BandTrace final : public Component {
 public:
  static constexpr const char* kClassName = "BandTrace";
  // A band is its wall's child, so the parent's name is the wall's name from the layout, and can
  // be compared with LayoutWall::name directly.
  void onTriggerEnter(Collider& other) override {
    if (other.gameObject().compareTag(tags::turn180)) met.push_back(other.gameObject().parent()->name());
  }
  // In order of meeting, repeats included. The walk clears it before each wall and afterwards only
  // asks whether a name is in it.
  std::vector<std::string> met;
};

// Walks a rival from its start straight at each wall in small steps, as a fighter
// walks, and checks that its body meets a band before it touches any wall.
void expectBandBeforeEveryWall(const LevelLayout& layout) {
  auto world = test::makeWorld();
  GameObject& root = buildLevel(*world, layout);
  Transform& enemies = *root.transform().find("Enemies");
  GameObject& rival = enemies.child(0)->gameObject();
  // Walked by the test alone: its own steering stays out of it, and no other
  // rival roams into its way.
  for (int i = 1; i < enemies.childCount(); ++i) enemies.child(i)->gameObject().setActive(false);
  rival.getComponent<EnemyMovement>()->setEnabled(false);
  // Kinematic, so the place set by the test stands. A dynamic body could be pushed back by the
  // very wall it is being walked into.
  rival.getComponent<RigidBody>()->setKinematic(true);
  auto& trace = rival.addComponent<BandTrace>();
  // The body box at its widest, turned across the way it walks.
  const float reach = kRivalHalfWidth * kRivalScale * std::sqrt(2.0f);
  const Vec3 start = rival.transform().position();
  const float step = 2.0f / 60.0f;  // a rival's ground speed over one frame

  // Judges contact from the layout alone, in x and z, with the body taken as a square of half side
  // reach. That square holds the body at any turn, so contact is called no later than the real
  // one, which makes the test stricter. Walls are tried in layout order and the first hit is
  // returned.
  auto wallTouched = [&](Vec3 p) -> const LayoutWall* {
    for (const LayoutWall& w : layout.walls) {
      Vec3 c = layout.position + w.body.center;
      if (std::abs(p.x - c.x) < reach + w.body.size.x / 2 && std::abs(p.z - c.z) < reach + w.body.size.z / 2)
        return &w;
    }
    return nullptr;
  };

  for (const LayoutWall& target : layout.walls) {
    std::string what = names::layout(layout.level) + " toward " + target.name;
    // Back to the start, with one frame run there, before the trace is cleared. Bands heard during
    // the jump back would otherwise count for the next walk.
    rival.transform().setPosition(start);
    world->runFrame();
    trace.met.clear();
    ASSERT_EQ(wallTouched(start), nullptr) << what;
    Vec3 goal = layout.position + target.body.center;
    // Height is left out, since a wall's centre lies at y 1.5 and the walk has to stay on the
    // floor.
    Vec3 dir = math::normalize(Vec3(goal.x - start.x, 0, goal.z - start.z));
    Vec3 p = start;
    const LayoutWall* touched = nullptr;
    // Ends at whichever wall is touched first, which need not be the target: an obstacle may stand
    // in between. The check afterwards therefore asks for the touched wall's band. 5000 steps of
    // 1/30 cover about 166 units before the walk is given up.
    for (int frames = 0; !touched; ++frames) {
      ASSERT_LT(frames, 5000) << what << ": never reached the wall";
      p += dir * step;
      rival.transform().setPosition(p);
      // The frame runs before contact is judged, so a band entered at this very step is already in
      // the trace.
      world->runFrame();
      touched = wallTouched(p);
    }
    EXPECT_NE(std::find(trace.met.begin(), trace.met.end(), touched->name), trace.met.end())
        << what << ": touched " << touched->name << " at (" << p.x << ", " << p.z << ") before its Turn180 band";
  }
}

TEST(LevelBuilder, ARivalMeetsATurnBandBeforeAnyWallOfTheShippedArenas) {
  // The first arena, one from the middle and the last. Walking to each wall of each arena runs
  // many frames, so the test takes a sample.
  for (int n : {0, 25, names::kLastOrderedLayout}) {
    LevelLoadResult r = loadLevelLayout(std::filesystem::path(BF_DATA_DIR) / "levels", n);
    ASSERT_TRUE(r.ok()) << r.error;
    expectBandBeforeEveryWall(*r.layout);
  }
}

TEST(LevelBuilder, ARivalMeetsTheBandAroundAnObstacleBeforeTheObstacle) {
  // Obstacle1 stands free on the floor, so the walks reach it from the side, not head on from the
  // arena's centre as with the outer walls.
  expectBandBeforeEveryWall(smallLayout());
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// Two linked pads, a crate hiding 3 coins, a barrel of 2 pieces and a loose coin.
LevelLayout arenaObjectsLayout() {
  LevelLayout l = smallLayout();
  // Each pad's destination is the other pad's place, so a hop ends on a pad that could send the
  // traveller back.
  l.teleports = {{{-3, 0, -1}, {3, 0, 1}}, {{3, 0, 1}, {-3, 0, -1}}};
  LayoutProp crate;
  crate.position = {0, 0, 4};
  // Centre height is half the piece's height, so the crate rests on the floor. The barrel's two
  // pieces span 0.01 to 0.39 and 0.41 to 0.79, leaving a small gap so that they do not overlap.
  crate.pieces = {{{0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}}};
  crate.coins = 3;
  LayoutProp barrel;
  barrel.kind = PropKind::Explosive;
  barrel.position = {-3, 0, 4};
  barrel.pieces = {{{0, 0.2f, 0}, {0.6f, 0.38f, 0.6f}}, {{0, 0.6f, 0}, {0.6f, 0.38f, 0.6f}}};
  l.props = {crate, barrel};
  l.coins = {{{4, 0, -4}}};
  // The three booster flags, the bonus flag, then c. Only the second booster is off, so flags read
  // in the wrong order do not pass.
  l.levelInfo = {true, false, true, true, 15};
  return l;
}

// A collider of this tag and layer put at `at` (world), the way a body or a
// swing arrives, hearing what `mask` holds (a fighter's sight hears bodies only).
GameObject& arrival(World& w, std::string_view tag, int layer, Vec3 at, std::uint32_t mask = ~0u) {
  GameObject& g = w.createObject("Arrival" + std::string(tag));
  g.setTag(std::string(tag));
  g.transform().setPosition(at);
  // The box is 1.5 high and raised by 0.75, so `at` is where the feet are.
  auto& box = g.addComponent<BoxCollider>(Vec3{0.5f, 1.5f, 0.5f});
  box.setCenter({0, 0.75f, 0});
  box.setTrigger(true);
  box.setLayer(layer);
  box.setDetectMask(mask);
  return g;
}

TEST(LevelBuilder, PlacesPadsPropsCoinsAndTheLevelOptionsWhereTheLayoutSays) {
  auto world = test::makeWorld();
  const LevelLayout layout = arenaObjectsLayout();
  GameObject& root = buildLevel(*world, layout);

  // Collected from the root's direct children in order, which is matched against the order of the
  // layout's teleports.
  std::vector<Teleport*> pads;
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (auto* t = root.transform().child(i)->gameObject().getComponent<Teleport>()) pads.push_back(t);
  ASSERT_EQ(pads.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    expectNear(pads[i]->transform().position(), layout.position + layout.teleports[i].position, "pad");
    ASSERT_TRUE(pads[i]->teleportTo);
    expectNear(pads[i]->teleportTo->transform().position(), layout.position + layout.teleports[i].teleportTo,
               "destination");
    EXPECT_TRUE(pads[i]->Door && pads[i]->DoorTel);
    EXPECT_NE(pads[i]->Door->getComponent<MeshRenderer>(), nullptr);
  }

  // A breakable prop is built under the name Crate and an explosive one under Barrel. A missing
  // crate becomes null here, so the assertion stops the test before anything is read through it.
  GameObject* crate = root.transform().find("Crate") ? &root.transform().find("Crate")->gameObject() : nullptr;
  ASSERT_NE(crate, nullptr);
  auto& breakable = test::componentOf<DestroyableObjectScript>(*crate);
  ASSERT_TRUE(breakable.part && breakable.CoinShow);
  EXPECT_FALSE(breakable.CoinShow->activeSelf()) << "the coins wait for the break";
  ASSERT_EQ(breakable.CoinShow->transform().childCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(breakable.CoinShow->transform().child(i)->gameObject().getComponent<Coin>(), nullptr);

  GameObject& barrel = test::found(root.transform().find("Barrel"), "Barrel").gameObject();
  auto& explosive = test::componentOf<Explosive>(barrel);
  ASSERT_EQ(explosive.part.size(), 2u);
  for (const ObjectRef& piece : explosive.part) {
    ASSERT_TRUE(piece);
    EXPECT_NE(piece->getComponent<RigidBody>(), nullptr);
  }

  // Looks at the root's direct children only, so the three coins inside the crate, which hang
  // deeper, are not counted as loose.
  std::vector<GameObject*> loose;
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (root.transform().child(i)->gameObject().getComponent<Coin>()) loose.push_back(&root.transform().child(i)->gameObject());
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_NEAR(loose[0]->transform().position().x, layout.position.x + 4, 1e-4f);

  auto& info = test::componentOf<LevelInfo>(root);
  EXPECT_EQ(info.Level, 7);
  EXPECT_TRUE(info.isBooster1);
  EXPECT_FALSE(info.isBooster2);
  EXPECT_TRUE(info.isBooster3);
  EXPECT_TRUE(info.isBonus);
  EXPECT_EQ(info.c, 15);
  world->runFrames(2);
  EXPECT_TRUE(world->contentErrors().empty());
}

// The built triggers hear what they are for, by their layers: a rival's body
// on a pad hops, its sight reaching over one does not; a swing breaks the
// crate; the player's body takes a coin.
TEST(LevelBuilder, TheBuiltObjectsHearBodiesAndSwingsByTheirLayers) {
  auto world = test::makeWorld();
  const LevelLayout layout = arenaObjectsLayout();
  GameObject& root = buildLevel(*world, layout);
  world->runFrames(100);  // past the pads' first cool-down

  // A sight first, alone: were it heard it would hop and take the rivals' cool-down.
  GameObject& sight = arrival(*world, tags::enemy, layers::sight, layout.position + layout.teleports[1].position,
                              layerBit(layers::fighterBody));
  world->runFor(0.7);
  expectNear(sight.transform().position(), layout.position + layout.teleports[1].position, "a sight stays");
  GameObject& body = arrival(*world, tags::enemy, layers::fighterBody, layout.position + layout.teleports[0].position);
  world->runFor(0.7);
  // After 0.7 s the body still stands at the first pad's destination, which is the second pad. So
  // it must not have been sent back within that time either.
  expectNear(body.transform().position(), layout.position + layout.teleports[0].teleportTo, "the rival's body");

  auto& breakable = test::componentOf<DestroyableObjectScript>(test::found(root.transform().find("Crate")).gameObject());
  auto& explosive = test::componentOf<Explosive>(test::found(root.transform().find("Barrel")).gameObject());
  // Copied before the blast: the barrel is gone afterwards, and its component's own list with it.
  std::vector<ObjectRef> pieces = explosive.part;
  for (const ObjectRef& p : pieces) EXPECT_TRUE(p->getComponent<RigidBody>()->isKinematic()) << "held in its stack";
  // Two kinds of swing, told apart by tag: the sword's at the crate and the gun's at the barrel.
  arrival(*world, "PlayerHitBoxSword", layers::hitBox, layout.position + Vec3{0, 0, 4});
  arrival(*world, "PlayerHitBoxGun", layers::hitBox, layout.position + Vec3{-3, 0, 4});
  GameObject& coin = test::found(root.transform().find("Coin"), "Coin").gameObject();
  // Half a unit below the coin, so the 1.5 high body box reaches from 0.5 under the coin to 1
  // above it.
  arrival(*world, tags::player, layers::fighterBody, coin.transform().position() - Vec3{0, 0.5f, 0});
  world->runFrames(2);
  EXPECT_TRUE(breakable.temp);
  EXPECT_FALSE(breakable.part->activeSelf());
  EXPECT_TRUE(breakable.CoinShow->activeSelf());
  EXPECT_FALSE(coin.activeSelf()) << "taken";
  EXPECT_EQ(root.transform().find("Barrel"), nullptr) << "blown up";
  // The pieces have to outlive the barrel they were stacked in, so each reference is checked again
  // before use.
  for (const ObjectRef& p : pieces) {
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->getComponent<RigidBody>()->isKinematic()) << "let go by the blast";
    EXPECT_GT(glm::length(p->getComponent<RigidBody>()->velocity()), 0.1f) << "and thrown";
  }
}

}  // namespace
}  // namespace bf
