#include "app/desktop/draw_list.h"

#include <gtest/gtest.h>

#include "app/desktop/mesh_builder.h"
#include "app/desktop/pose.h"
#include "content/arena_objects.h"
#include "platform/animation.h"
#include "platform/camera_pose.h"
#include "platform/log.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace bf::desktop {
namespace {

std::size_t meshOf(std::string_view name) {
  const auto& names = primitiveMeshNames();
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

GameObject& shape(World& w, const std::string& name, const std::string& mesh, Color c, GameObject* parent = nullptr) {
  GameObject& g = w.createObject(name, parent);
  g.addComponent<MeshRenderer>(mesh, Material{name, c});
  return g;
}

std::shared_ptr<const AnimatorController> fighterController() {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Idle", {"idle", 1, true}}, {"Attack", {"attack", 1, false}}};
  return c;
}

TEST(DrawList, GroupsInstancesByMeshAndLeavesOutWhatIsHidden) {
  auto w = test::makeWorld();
  for (int i = 0; i < 5; ++i) shape(*w, "Box" + std::to_string(i), "cube", Color::white());
  shape(*w, "Ball", "sphere", Color::white());
  shape(*w, "Hidden", "sphere", Color::white()).setActive(false);
  GameObject& parent = w->createObject("Off");
  shape(*w, "UnderHidden", "capsule", Color::white(), &parent);
  parent.setActive(false);
  shape(*w, "Off2", "capsule", Color::white()).getComponent<MeshRenderer>()->setEnabled(false);
  w->runFrame();

  const DrawList list = DrawListBuilder().build(*w);
  EXPECT_EQ(list.opaque[meshOf("cube")].size(), 5u);
  EXPECT_EQ(list.opaque[meshOf("sphere")].size(), 1u);
  EXPECT_EQ(list.opaque[meshOf("capsule")].size(), 0u);
  EXPECT_EQ(list.instanceCount(), 6u);
}

TEST(DrawList, SeeThroughInstancesComeFarFirstAndUnknownMeshesAreCubesReportedOnce) {
  auto w = test::makeWorld();
  // The default camera sits at z = -10 looking along +z.
  const Color ghost{1, 1, 1, 0.45f};
  shape(*w, "Near", "sphere", ghost).transform().setPosition({0, 0, 0});
  shape(*w, "Far", "cube", ghost).transform().setPosition({0, 0, 20});
  shape(*w, "Gone", "cube", Color{1, 1, 1, 0});  // fully clear: nothing to draw
  shape(*w, "Pot1", "teapot", Color::white());
  shape(*w, "Pot2", "teapot", Color::white());
  w->runFrame();
  DrawListBuilder builder;
  const std::size_t logBefore = w->log().lineCount();
  DrawList list = builder.build(*w);
  ASSERT_EQ(list.translucent.size(), 2u);
  EXPECT_EQ(list.translucent[0].mesh, static_cast<int>(meshOf("cube")));
  EXPECT_EQ(list.translucent[1].mesh, static_cast<int>(meshOf("sphere")));
  EXPECT_FLOAT_EQ(list.translucent[1].instance.color.a, 0.45f);
  EXPECT_EQ(list.opaque[meshOf("cube")].size(), 2u);  // the two teapots
  list = builder.build(*w);
  const auto lines = w->log().lines();
  std::size_t reports = 0;
  for (std::size_t i = logBefore; i < lines.size(); ++i)
    if (lines[i].find("unknown mesh 'teapot'") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
}

TEST(DrawList, BareSolidBoxesAreTheArenaAndFiguresGetAShadowAndTheirPose) {
  auto w = test::makeWorld();
  GameObject& floor = w->createObject("Floor");
  floor.addComponent<BoxCollider>(Vec3{10, 1, 20}).setCenter({0, -0.5f, 0});
  GameObject& band = w->createObject("Band");
  band.addComponent<BoxCollider>(Vec3{1, 1, 1}).setTrigger(true);  // triggers are never drawn

  GameObject& fighter = w->createObject("Fighter");
  fighter.transform().setPosition({3, 0, 4});
  fighter.transform().setLocalScale({2, 2, 2});
  auto& animator = fighter.addComponent<Animator>(fighterController());
  GameObject& model = w->createObject("Model", &fighter);
  shape(*w, "Body", "capsule", Color::white(), &model);
  GameObject& weapon = w->createObject("Weapon", &model);
  weapon.transform().setLocalPosition({0.5f, 1, 0});
  shape(*w, "Blade", "cube", Color::white(), &weapon).transform().setLocalPosition({0, 0, 1});
  w->runFrame();

  DrawListBuilder builder;
  DrawList list = builder.build(*w);
  ASSERT_EQ(list.opaque[meshOf("cube")].size(), 2u);  // the floor and the blade
  const glm::mat4 floorModel = list.opaque[meshOf("cube")][0].model;
  EXPECT_EQ(glm::vec3(floorModel * glm::vec4(0.5f, 0.5f, 0.5f, 1)), glm::vec3(5, 0, 10));  // top corner
  ASSERT_EQ(list.shadows.size(), 1u);
  const glm::vec3 shadowAt{list.shadows[0].model[3]};
  EXPECT_NEAR(shadowAt.x, 3, 1e-5f);
  EXPECT_NEAR(shadowAt.z, 4, 1e-5f);
  // Without a body collider the disc goes by the figure's scale, and grows with it.
  EXPECT_NEAR(list.shadows[0].model[0][0], 0.6f, 1e-5f);

  const glm::vec3 idleBlade{list.opaque[meshOf("cube")][1].model[3]};
  animator.play("Attack");
  w->runFor(0.5);  // halfway: the sweep is under way
  list = builder.build(*w);
  const glm::vec3 swingBlade{list.opaque[meshOf("cube")][1].model[3]};
  EXPECT_GT(glm::length(swingBlade - idleBlade), 0.5f);
  // A swing turns the blade about the upright: it stays at the grip's height.
  const glm::vec3 grip{list.opaque[meshOf("capsule")][0].model * glm::vec4(0.5f, 1, 0, 1)};  // the Weapon object, in the body's frame
  EXPECT_NEAR(swingBlade.y, grip.y, 1e-4f);
}

TEST(DrawList, OpponentsOutOfViewGetAnArrowAtTheEdgeAndTheDeadNone) {
  auto w = test::makeWorld();
  w->setService(std::make_unique<CameraOutput>());  // the default view: from (0, 10, -10) along +z
  GameObject& behind = w->createObject("Behind");
  behind.transform().setPosition({30, 0, -40});
  behind.addComponent<OffScreenIndicator>().color = Color{0, 1, 0, 1};
  GameObject& ahead = w->createObject("Ahead");
  ahead.transform().setPosition({0, 9, 5});  // straight ahead of the camera at y = 10
  ahead.addComponent<OffScreenIndicator>();
  GameObject& dead = w->createObject("Dead");
  dead.transform().setPosition({-30, 0, -40});
  dead.addComponent<OffScreenIndicator>().setEnabled(false);
  w->runFrame();
  const DrawList list = DrawListBuilder().build(*w);
  ASSERT_EQ(list.arrows.size(), 1u);
  EXPECT_EQ(list.arrows[0].color, (Color{0, 1, 0, 1}));
  EXPECT_GT(list.arrows[0].arrow.position.x, 540);  // off to the right: the right half
}

// A figure of one capsule on a root with a body box, the way fighters are built.
GameObject& figureAt(World& w, const std::string& name, Vec3 at, std::string_view tag = {}) {
  GameObject& root = w.createObject(name);
  root.transform().setPosition(at);
  if (!tag.empty()) root.setTag(std::string(tag));
  root.addComponent<BoxCollider>(Vec3{1, 2, 1}).setCenter({0, 1, 0});
  root.addComponent<Animator>(fighterController());
  GameObject& model = w.createObject("Model", &root);
  shape(w, name + "Body", "capsule", Color::white(), &model).transform().setLocalPosition({0, 1, 0});
  return root;
}

const DrawInstance* translucentCapsuleAt(const DrawList& list, float z) {
  for (const TranslucentInstance& t : list.translucent)
    if (t.mesh == static_cast<int>(meshOf("capsule")) && std::abs(t.instance.model[3].z - z) < 1e-3f)
      return &t.instance;
  return nullptr;
}

TEST(DrawList, WhatStandsBetweenTheCameraAndThePlayerIsSeeThroughAndWallsAreALowRim) {
  auto w = test::makeWorld();
  w->setService(std::make_unique<CameraOutput>());  // the default view: from (0, 10, -10) along +z
  figureAt(*w, "Player", {0, 0, 0}, "Player");
  figureAt(*w, "InTheWay", {0, 5, -5});   // on the line from the eye to the player's middle
  figureAt(*w, "Aside", {6, 0, -5});      // as near the camera, off the line
  GameObject& wall = w->createObject("WallSouth");
  wall.transform().setPosition({0, 30, -8});
  wall.addComponent<BoxCollider>(Vec3{20, 60, 1});
  GameObject& far = w->createObject("WallNorth");
  far.transform().setPosition({0, 30, 8});
  far.addComponent<BoxCollider>(Vec3{20, 60, 1});
  w->runFrame();

  const DrawList list = DrawListBuilder().build(*w);
  const DrawInstance* inTheWay = translucentCapsuleAt(list, -5);
  ASSERT_NE(inTheWay, nullptr) << "the figure in the way is drawn see-through";
  EXPECT_FLOAT_EQ(inTheWay->color.a, 0.3f);
  // The player and the figure off the line stay solid.
  EXPECT_EQ(list.opaque[meshOf("capsule")].size(), 2u);
  // Both walls are drawn a low rim from the floor; neither hides the player from
  // above, so both stay solid (the rim's top is under the line of sight).
  ASSERT_EQ(list.opaque[meshOf("cube")].size(), 2u);
  for (const DrawInstance& d : list.opaque[meshOf("cube")]) {
    const glm::vec3 top{d.model * glm::vec4(0.5f, 0.5f, 0.5f, 1)};
    const glm::vec3 foot{d.model * glm::vec4(-0.5f, -0.5f, -0.5f, 1)};
    EXPECT_NEAR(top.y, 1.2f, 1e-4f);
    EXPECT_NEAR(foot.y, 0, 1e-4f);
    EXPECT_NEAR(top.x - foot.x, 20, 1e-4f);
  }
}

TEST(DrawList, ALowWallRightInFrontOfTheEyeIsSeeThrough) {
  auto w = test::makeWorld();
  auto out = std::make_unique<CameraOutput>();
  out->pose.position = {0, 1, -10};  // at the player's height, looking along +z
  w->setService(std::move(out));
  figureAt(*w, "Player", {0, 0, 0}, "Player");
  GameObject& wall = w->createObject("Obstacle1");
  wall.transform().setPosition({0, 30, -4});
  wall.addComponent<BoxCollider>(Vec3{3, 60, 1});
  w->runFrame();
  const DrawList list = DrawListBuilder().build(*w);
  EXPECT_TRUE(list.opaque[meshOf("cube")].empty());
  ASSERT_EQ(list.translucent.size(), 1u);
  EXPECT_LT(list.translucent[0].instance.color.a, 0.5f) << "the player shows through it";
}

// A coin's disc turns on the spot and a pad's light shimmers as time goes by;
// a cylinder of any other name stands as it was.
TEST(DrawList, CoinsTurnOnTheSpotAndPadLightsShimmer) {
  auto w = test::makeWorld();
  shape(*w, arena::kCoinLook, "cylinder", Color{1, 0.8f, 0.1f, 1}).transform().setPosition({2, 0.5f, 3});
  shape(*w, "Post", "cylinder", Color{0.2f, 0.2f, 0.2f, 1}).transform().setPosition({-2, 0, 3});
  shape(*w, arena::kPadLight, "cylinder", Color{0.4f, 0.9f, 1, 0.35f}).transform().setPosition({0, 1, 6});
  w->runFrame();
  DrawListBuilder builder;
  const DrawList before = builder.build(*w);
  w->runFrames(10);
  const DrawList after = builder.build(*w);
  const auto& a = before.opaque[meshOf("cylinder")];
  const auto& b = after.opaque[meshOf("cylinder")];
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  // In creation order: the coin, then the post.
  EXPECT_EQ(glm::vec3(a[0].model[3]), glm::vec3(b[0].model[3])) << "on the spot";
  EXPECT_GT(glm::length(glm::vec3(a[0].model[0]) - glm::vec3(b[0].model[0])), 0.1f) << "turned";
  EXPECT_EQ(a[1].model, b[1].model);
  ASSERT_EQ(before.translucent.size(), 1u);
  ASSERT_EQ(after.translucent.size(), 1u);
  EXPECT_GT(std::abs(before.translucent[0].instance.color.a - after.translucent[0].instance.color.a), 0.01f);
  EXPECT_LE(after.translucent[0].instance.color.a, 0.35f + 1e-6f);
}

TEST(Pose, StatesByNameAndASwingThatSweepsWhileTheHitBoxIsLive) {
  const std::pair<const char*, PoseKind> kinds[] = {
      {"Idle", PoseKind::Idle},     {"Run", PoseKind::Walk},       {"walk_fast", PoseKind::Walk},
      {"Attack", PoseKind::Attack}, {"victory_2", PoseKind::Victory}, {"dieSlim", PoseKind::Death},
      {"dieRainbow", PoseKind::Death}, {"Dizzy", PoseKind::Idle}, {"Hurt", PoseKind::Hurt},
      {"dieBoss", PoseKind::Death}};
  for (const auto& [name, kind] : kinds) EXPECT_EQ(poseKindOf(name), kind) << name;

  EXPECT_FLOAT_EQ(swingDegrees(0), 0);
  EXPECT_FLOAT_EQ(swingDegrees(1), 0);
  EXPECT_LT(swingDegrees(0.3), -70);
  // From the hit box's opening (0.35) to its close (0.7) the blade moves one way, far.
  float last = swingDegrees(0.35);
  for (double t = 0.36; t <= 0.65; t += 0.01) {
    EXPECT_GE(swingDegrees(t), last) << t;
    last = swingDegrees(t);
  }
  EXPECT_GT(swingDegrees(0.65) - swingDegrees(0.35), 120);
}

// The boss's flinch at a hit: knocked back in the middle of the clip, upright
// at both ends, so a boss that lives on stands and walks again.
TEST(Pose, AFlinchTiltsTheFigureAndEndsUpright) {
  const auto up = [](double n) {
    const PoseOffsets o = poseOffsets({"Hurt", 0, n});
    return glm::normalize(glm::vec3(o.model * glm::vec4(0, 1, 0, 0)));
  };
  EXPECT_NEAR(up(0).y, 1, 1e-4f);
  EXPECT_NEAR(up(1).y, 1, 1e-3f);
  EXPECT_LT(up(0.2).y, std::cos(glm::radians(15.0f))) << "a jolt a player sees";
}

// A slime keeps its volume however it squashes; it hops, lunges into its bite
// (whose box opens at 0.25 s of the 0.85 s clip) and melts flat when dead.
TEST(Pose, ASlimeHopsLungesAndMeltsKeepingItsVolume) {
  const auto shape = [](const char* state, double n) {
    const glm::mat4 m = slimePoseOffsets({state, 0, n}).model;
    return std::tuple{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::vec3(m[3])};
  };
  for (const char* state : {"Idle", "Run", "Attack", "dieMonster"})
    for (double n : {0.0, 0.2, 0.35, 0.5, 0.8, 1.0}) {
      const auto [side, up, at] = shape(state, n);
      EXPECT_NEAR(side * side * up, 1, 1e-3) << state << " at " << n;
    }
  const auto [hopSide, hopUp, hopAt] = shape("Run", 0.5);
  EXPECT_GT(hopAt.y, 0.2f) << "mid-hop it is off the ground";
  EXPECT_GT(hopUp, 1.1f) << "and stretched";
  const auto [landSide, landUp, landAt] = shape("Run", 0.0);
  EXPECT_LT(landUp, 0.85f) << "squashed as it lands";
  EXPECT_GT(std::get<2>(shape("Attack", 0.45)).z, 0.3f) << "the lunge at the bite";
  EXPECT_NEAR(std::get<2>(shape("Attack", 1.0)).z, 0, 1e-4f) << "back in place";
  const auto [deadSide, deadUp, deadAt] = shape("dieMonster", 1.0);
  EXPECT_LT(deadUp, 0.2f);
  EXPECT_GT(deadSide, 2.0f) << "a puddle";
}

}  // namespace
}  // namespace bf::desktop
