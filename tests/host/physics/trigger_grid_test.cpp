// The trigger grid finds exactly the pairs a brute-force pass over all boxes
// finds, each once, for crowds, mixed sizes, boxes on cell edges, far-away and
// huge boxes; and the contacts it feeds follow resizes and long teleports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "host/physics/trigger_grid.h"
#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::test {
namespace {

struct GridBox {
  Aabb box;
  int layer;
  std::uint32_t mask;
  bool trigger;
};

using PairSet = std::set<std::pair<int, int>>;

std::pair<int, int> sorted(const TriggerGrid::Candidate& c) { return {std::min(c.a, c.b), std::max(c.a, c.b)}; }

PairSet bruteForce(const std::vector<GridBox>& boxes) {
  PairSet out;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const GridBox& a = boxes[i];
      const GridBox& b = boxes[j];
      if (!a.trigger && !b.trigger) continue;
      if (!(a.mask & layerBit(b.layer)) && !(b.mask & layerBit(a.layer))) continue;
      bool touch = true;
      for (int k = 0; k < 3; ++k) touch = touch && a.box.min[k] <= b.box.max[k] && b.box.min[k] <= a.box.max[k];
      if (touch) out.insert({static_cast<int>(i), static_cast<int>(j)});
    }
  return out;
}

// The solids of any layer whose boxes touch `box`: what solidsTouching owes.
std::set<int> solidsTouchingBruteForce(const std::vector<GridBox>& boxes, const Aabb& box) {
  std::set<int> out;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const GridBox& b = boxes[i];
    bool touch = !b.trigger;
    for (int k = 0; k < 3; ++k) touch = touch && box.min[k] <= b.box.max[k] && b.box.min[k] <= box.max[k];
    if (touch) out.insert(static_cast<int>(i));
  }
  return out;
}

// One build of `grid` over `boxes`, checked against brute force: the pairs,
// duplicates included, and the solids near each box.
void checkBuild(TriggerGrid& grid, const std::vector<GridBox>& boxes, const char* what) {
  PairSet want = bruteForce(boxes);
  std::vector<TriggerGrid::Candidate> got;
  grid.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    grid.add(static_cast<int>(i), boxes[i].box, boxes[i].layer, boxes[i].mask, boxes[i].trigger);
  grid.findPairs(got);
  PairSet seen;
  for (const TriggerGrid::Candidate& c : got) {
    std::pair<int, int> key = sorted(c);
    EXPECT_NE(c.a, c.b);
    EXPECT_TRUE(seen.insert(key).second) << what << ": pair " << key.first << "," << key.second << " twice";
  }
  EXPECT_EQ(seen, want) << what;
  std::vector<int> near;
  for (std::size_t i = 0; i < boxes.size(); i += 7) {
    grid.solidsTouching(boxes[i].box, kAllLayers, near);
    std::set<int> nearSet(near.begin(), near.end());
    EXPECT_EQ(nearSet.size(), near.size()) << what << ": a solid twice near box " << i;
    EXPECT_EQ(nearSet, solidsTouchingBruteForce(boxes, boxes[i].box)) << what << ": solids near box " << i;
    // Few boxes are tried one by one: a sweep meets them in the order they were added.
    if (boxes.size() <= TriggerGrid::kFewBoxes) {
      EXPECT_TRUE(std::is_sorted(near.begin(), near.end())) << what;
    }
  }
}

// Runs the grid twice over the same boxes (the second time on warm storage).
void expectSameAsBruteForce(const std::vector<GridBox>& boxes) {
  TriggerGrid grid;
  checkBuild(grid, boxes, "cold");
  checkBuild(grid, boxes, "warm");
}

struct Scene {
  const char* name;
  float spread;        // centres in [-spread, spread]
  float minSize, maxSize;
  bool snapToCells;    // sizes and centres on whole and half metres: edges on cell lines
  int count;
  int strays = 0;      // boxes 1000 times further out than the spread
};

std::vector<GridBox> makeScene(const Scene& s, unsigned seed) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<GridBox> boxes;
  for (int i = 0; i < s.count + s.strays; ++i) {
    float spread = i < s.count ? s.spread : s.spread * 1000;
    Vec3 c{uniform(-spread, spread), uniform(-2, 2), uniform(-spread, spread)};
    // Sizes spread evenly over the exponent, so every level gets boxes.
    auto size = [&] { return std::exp(uniform(std::log(s.minSize), std::log(s.maxSize))); };
    Vec3 h{size() * 0.5f, size() * 0.5f, size() * 0.5f};
    if (s.snapToCells) {
      c = glm::round(c);
      h = glm::max(glm::round(h * 2.0f) * 0.5f, Vec3(0.5f));
    }
    int layer = static_cast<int>(rng() % 4);
    std::uint32_t masks[] = {0, layerBit(1), layerBit(0) | layerBit(2), kAllLayers};
    boxes.push_back({{c - h, c + h}, layer, masks[rng() % 4], rng() % 3 == 0});
  }
  return boxes;
}

const Scene kScenes[] = {
    Scene{"crowd", 30, 0.5f, 2.5f, false, 600},
    Scene{"sizes_from_centimetres_to_a_stadium", 60, 0.01f, 400, false, 400},
    Scene{"edges_on_cell_lines", 8, 0.5f, 8, true, 300},
    // A few boxes far off the floor: the cell windows cannot cover them all,
    // so they share edge cells with the crowd.
    Scene{"crowd_with_far_strays", 30, 0.5f, 2.5f, false, 600, 6},
    // Beyond the clamped cell range: boxes share edge cells.
    Scene{"far_away", 3e6f, 1, 3e6f, false, 300},
    // Wider than the coarsest level's cells.
    Scene{"huge", 1e9f, 1e6f, 1e10f, false, 200},
    // A level's few fighters, tried pair by pair, and one box more than that, in cells.
    Scene{"a_handful", 6, 0.5f, 4, false, static_cast<int>(TriggerGrid::kFewBoxes)},
    Scene{"one_past_a_handful", 6, 0.5f, 4, false, static_cast<int>(TriggerGrid::kFewBoxes) + 1},
};

class GridScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(GridScenes, FindsExactlyTheBruteForcePairs) { expectSameAsBruteForce(makeScene(GetParam(), 1234)); }

INSTANTIATE_TEST_SUITE_P(Table, GridScenes, ::testing::ValuesIn(kScenes),
                         [](const auto& p) { return std::string(p.param.name); });

// One grid through scenes of different extents and levels: nothing of one
// build's cell windows may leak into the next.
TEST(TriggerGrid, OneGridThroughChangingScenes) {
  TriggerGrid grid;
  unsigned seed = 1;
  for (int round = 0; round < 2; ++round)
    for (const Scene& s : kScenes) checkBuild(grid, makeScene(s, seed++), s.name);
}

TEST(TriggerGrid, TouchingFacesOnACellLineCountAndGapsDoNot) {
  // Faces at x = 4 exactly (a cell line at several levels), then 1 mm apart.
  std::vector<GridBox> boxes = {
      {{{0, 0, 0}, {4, 1, 1}}, 0, kAllLayers, true},
      {{{4, 0, 0}, {8, 1, 1}}, 0, kAllLayers, false},
      {{{8.001f, 0, 0}, {9, 1, 1}}, 0, kAllLayers, true},
      {{{-100, 0.5f, 0.5f}, {100, 0.5f, 0.5f}}, 0, kAllLayers, false},  // flat, spans all of them
  };
  expectSameAsBruteForce(boxes);
  EXPECT_EQ(bruteForce(boxes), (PairSet{{0, 1}, {0, 3}, {2, 3}}));
}

TEST(TriggerGrid, NonFiniteBoxesPairWithNothing) {
  float inf = std::numeric_limits<float>::infinity();
  float nan = std::numeric_limits<float>::quiet_NaN();
  TriggerGrid grid;
  grid.add(0, {{-10, -10, -10}, {10, 10, 10}}, 0, kAllLayers, true);
  grid.add(1, {{nan, 0, 0}, {1, 1, 1}}, 0, kAllLayers, false);
  grid.add(2, {{-inf, 0, 0}, {inf, 1, 1}}, 0, kAllLayers, false);
  grid.add(3, {{0, 0, 0}, {1, 1, 1}}, 0, kAllLayers, false);
  std::vector<TriggerGrid::Candidate> got;
  grid.findPairs(got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(sorted(got[0]), std::make_pair(0, 3));
}

// A box of finite corners whose width overflows to infinity belongs to the
// one huge cell: placed by its width as a fine box, one this wide along one
// axis took millions of cells, and one this wide both ways asked for billions.
TEST(TriggerGrid, ABoxWhoseWidthOverflowsGoesToTheHugeCell) {
  std::vector<GridBox> boxes = makeScene(kScenes[0], 99);
  float big = std::numeric_limits<float>::max() * 0.75f;
  boxes.push_back({{{-big, -1, -1}, {big, 1, 1}}, 0, kAllLayers, true});
  boxes.push_back({{{-1, -1, -big}, {1, 1, big}}, 1, kAllLayers, false});
  boxes.push_back({{{-big, -1, -big}, {big, 1, big}}, 2, kAllLayers, true});
  expectSameAsBruteForce(boxes);
}

// Through the engine: a resized collider changes cells and level, a teleport
// jumps across the grid, and a very large trigger sees a body near its edge.
TEST(Contacts, ResizesTeleportsAndHugeTriggersAreSeen) {
  auto w = makeWorld();
  Trace t;
  GameObject& sight = makeSphere(*w, t, "Sight", {0, 0, 0}, 1, true);
  GameObject& target = makeSphere(*w, t, "Target", {3, 0, 0}, 0.1f, false);
  auto* sphere = sight.getComponent<SphereCollider>();
  w->runFrame();
  EXPECT_TRUE(t.empty());

  sphere->setRadius(40);  // many cells of the old level
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Sight<Target", "Target<Sight"}));
  t.clear();
  sphere->setRadius(1);
  w->runFrame();
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(sphere->overlaps().empty());

  target.transform().setPosition({1e5f, 0, -1e5f});
  sight.transform().setPosition({1e5f + 0.5f, 0, -1e5f});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Sight<Target", "Target<Sight"}));
  t.clear();

  // A 10 km trigger box; the target sits 1 m inside its far edge.
  GameObject& zone = makeBox(*w, t, "Zone", {0, 0, 0}, {10000, 2, 10000}, true);
  target.transform().setPosition({4999, 0, 0});
  sight.transform().setPosition({0, 0, 6000});
  w->runFrame();
  EXPECT_EQ(t, (Trace{"Target<Zone", "Zone<Target"}));
  t.clear();
  target.transform().setPosition({5001, 0, 0});
  w->runFrame();
  EXPECT_TRUE(zone.getComponent<BoxCollider>()->overlaps().empty());
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace bf::test
