/*
 * Tests the loading of level layouts in two halves. The first loads the layouts the game ships and
 * holds them to the rules of the game's progress: rising numbers, and starting places clear of
 * walls, bands and one another. The second writes JSON into a fresh temporary directory, loads it
 * back, and checks the fields read, the defaults, the warnings and the errors. There one valid
 * document is the common base, and a case edits its own copy or replaces the text, so what is
 * refused can be traced to a single change.
 */
#include "content/level_layout.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/scene_names.h"
#include "content/boss_template.h"
#include "content/monster_template.h"
#include "content/rival_template.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// BF_DATA_DIR has to be defined as a string literal by the build.
const fs::path kShippedLevels = fs::path(BF_DATA_DIR) / "levels";

// Every layout the game ships, in order of progress.
std::vector<LevelLayout> shippedLayouts() {
  // A layout that fails to load is reported and left out, so the result can be shorter than
  // expected, and an index then no longer equals the level number. The first test below asserts
  // the full length for that reason.
  std::vector<LevelLayout> out;
  for (int n = 0; n <= names::kLastOrderedLayout; ++n) {
    LevelLoadResult r = loadLevelLayout(kShippedLevels, n);
    EXPECT_TRUE(r.ok()) << r.error;
    // The message is evaluated only when the check fails, that is when there is a warning; front()
    // is not called on an empty list.
    EXPECT_TRUE(r.warnings.empty()) << "Level" << n << ": " << r.warnings.front();
    if (r.ok()) out.push_back(*r.layout);
  }
  return out;
}

// Overlap seen from above, with height ignored. Touching edges do not count: a body at x 4 with
// half width 0.5 and a box at x 5 that is 1 wide are exactly 1 apart, 0.5 + 0.5 is 1, and the
// strict comparison says clear.
bool overlapsXZ(Vec3 center, float halfX, float halfZ, const LayoutBox& b) {
  return std::abs(center.x - b.center.x) < halfX + b.size.x / 2 && std::abs(center.z - b.center.z) < halfZ + b.size.z / 2;
}

TEST(ShippedLayouts, EveryLayoutLoadsWithOpponentsAndDifficultyNeverDrops) {
  std::vector<LevelLayout> layouts = shippedLayouts();
  // Asserted, since front() and back() below need a list that is not empty, and the loop needs
  // index and level to agree.
  ASSERT_EQ(layouts.size(), static_cast<std::size_t>(names::kLastOrderedLayout + 1));

  EXPECT_LE(layouts.front().opponents.size(), 3u) << "Level0 is the tutorial";
  // A timed bonus level is a break from the curve (one rival and a clock): the
  // levels around it are compared with each other.
  const LevelLayout* regular = nullptr;
  for (std::size_t n = 0; n < layouts.size(); ++n) {
    const LevelLayout& l = layouts[n];
    EXPECT_EQ(l.level, static_cast<int>(n));
    EXPECT_GE(l.opponents.size(), 1u) << "Level" << n;
    // Four is the least that can close a rectangular floor; obstacles are walls too and come on
    // top.
    EXPECT_GE(l.walls.size(), 4u) << "Level" << n << " needs a closed arena";
    // Skipping before the exchange leaves `regular` on the last ordinary level. If level 5 is a
    // bonus, level 6 is compared with level 4.
    if (l.levelInfo.isBonus) continue;
    // Stores this level and hands back the one before it, null the first time round. The pointers
    // stay good because the vector is not changed during the loop.
    const LevelLayout* previous = std::exchange(regular, &l);
    if (previous) {
      const LevelLayout& prev = *previous;
      EXPECT_GE(l.opponents.size(), prev.opponents.size()) << "Level" << n;
      // Area, not sides: a floor may get narrower as long as it gets deeper enough to make up for
      // it.
      EXPECT_GE(l.floorSize.x * l.floorSize.y, prev.floorSize.x * prev.floorSize.y) << "Level" << n;
      EXPECT_GE(l.walls.size(), prev.walls.size()) << "Level" << n;
    }
  }
  // The curve climbs, not only holds.
  EXPECT_GT(layouts.back().opponents.size(), 3 * layouts.front().opponents.size());
  EXPECT_GT(layouts.back().walls.size(), layouts.front().walls.size());
}

// Monsters come early and grow in number; each starts clear of every wall and
// band (a body inside a wall is stuck) and of every other opponent's start.
TEST(ShippedLayouts, MonstersFromAnEarlyLevelOnMoreAsLevelsRiseEachClearOfTheRest) {
  std::vector<LevelLayout> layouts = shippedLayouts();
  ASSERT_FALSE(layouts.empty());
  EXPECT_TRUE(layouts.front().monsters.empty()) << "the tutorial has rivals only";
  // Stays -1 when no ordinary level has monsters, which the check for at least 1 then reports.
  int firstWithMonsters = -1;
  const LevelLayout* regular = nullptr;  // the last level before this one that is not a bonus
  for (const LevelLayout& l : layouts) {
    if (l.levelInfo.isBonus) continue;
    if (firstWithMonsters < 0 && !l.monsters.empty()) firstWithMonsters = l.level;
    // The same step as in the test above: bonus levels are passed over, and each ordinary level is
    // held against the ordinary one before it.
    if (const LevelLayout* previous = std::exchange(regular, &l)) {
      EXPECT_GE(l.monsters.size(), previous->monsters.size()) << "Level" << l.level;
    }
  }
  EXPECT_GE(firstWithMonsters, 1);
  EXPECT_LE(firstWithMonsters, 3) << "monsters from an early level on";
  EXPECT_GE(layouts.back().monsters.size(), 4 * layouts[static_cast<std::size_t>(firstWithMonsters)].monsters.size());

  // Half the diagonal of the square body at its starting scale: the furthest a corner gets from
  // the centre, whichever way the body is turned.
  const float kBody = kMonsterHalfWidth * kMonsterScale * std::sqrt(2.0f);
  const float kRival = kRivalHalfWidth * kRivalScale * std::sqrt(2.0f);
  for (const LevelLayout& l : layouts) {
    for (std::size_t i = 0; i < l.monsters.size(); ++i) {
      const Vec3 p = l.monsters[i].position;
      // The whole body has to fit on the floor, not just its centre, so the limit is half the
      // floor less the body's reach.
      EXPECT_LE(std::abs(p.x), l.floorSize.x / 2 - kBody) << "Level" << l.level << " monster " << i;
      EXPECT_LE(std::abs(p.z), l.floorSize.y / 2 - kBody) << "Level" << l.level << " monster " << i;
      for (const LayoutWall& w : l.walls) {
        EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.body)) << "Level" << l.level << " monster " << i << " in " << w.name;
        EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.band)) << "Level" << l.level << " monster " << i << " in "
                                                          << w.name << "'s band";
      }
      // Centres at least both reaches apart: circles around the two bodies then do not overlap, so
      // neither do the boxes inside them at any turn.
      for (const LayoutRival& r : l.opponents)
        EXPECT_GE(glm::length(p - r.position), kBody + kRival) << "Level" << l.level << " monster " << i;
      // j stays below i, so each pair is compared once and no monster with itself.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_GE(glm::length(p - l.monsters[j].position), 2 * kBody) << "Level" << l.level << " " << i << "/" << j;
    }
  }
}

TEST(ShippedLayouts, RivalsStartClearOfWallsBandsAndEachOther) {
  // A rival starting inside a band would turn at once; inside a wall, be stuck.
  // Its body box, turned any way: half its diagonal at the starting scale.
  const float kBody = kRivalHalfWidth * kRivalScale * std::sqrt(2.0f);
  // The returned vector is kept alive for the whole loop, since the range-for binds it directly.
  for (const LevelLayout& l : shippedLayouts()) {
    for (std::size_t i = 0; i < l.opponents.size(); ++i) {
      Vec3 p = l.opponents[i].position;
      // Both boxes are tested for each wall: the band is the larger one around an obstacle, but in
      // front of an outer wall it does not cover the wall itself.
      for (const LayoutWall& w : l.walls) {
        EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.body)) << "Level" << l.level << " opponent " << i << " in " << w.name;
        EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.band)) << "Level" << l.level << " opponent " << i << " in "
                                                          << w.name << "'s band";
      }
      // Each pair once. Twice the reach is the sum of two equal circles, so rivals cannot start
      // inside each other however they face.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_GE(glm::length(p - l.opponents[j].position), 2 * kBody) << "Level" << l.level << " " << i << "/" << j;
    }
  }
}

// Rivals bring pets on some levels, not on all and not in the first ones; each
// pet starts beside its rival (2 toward +x and +z) on the floor, clear of
// every wall, and more kinds than one come along over the game.
TEST(ShippedLayouts, SomeRivalsBringPetsThatStartOnTheFloorClearOfTheWalls) {
  const std::vector<LevelLayout> layouts = shippedLayouts();
  // `withPets` counts levels that have a pet; `most` is the largest number of pets seen so far.
  std::size_t withPets = 0, most = 0;
  std::set<int> kinds;
  for (const LevelLayout& l : layouts) {
    // Levels without pets are passed over, so they do not break the rule that the number never
    // falls. The rule holds between the levels that do have some.
    if (l.pets.empty()) continue;
    ++withPets;
    EXPECT_GE(l.level, 2) << "not in the tutorial or the first level";
    // Compared with the running maximum, so counts of 1, 2, 0, 2 pass, since the 0 is skipped,
    // while 1, 2, 1 fails.
    EXPECT_GE(l.pets.size(), most) << "Level" << l.level << ": the pets never grow fewer";
    most = std::max(most, l.pets.size());
    for (const LayoutPet& p : l.pets) {
      kinds.insert(p.pet);
      // The pet's entry holds its rival's index in the opponents list. The loader refuses an index
      // outside that list, so the lookup stays in range. The offset is the one the level builder's
      // tests expect for a pet's start.
      const Vec3 at = l.opponents[static_cast<std::size_t>(p.rival)].position + Vec3{2, 0, 2};
      EXPECT_LE(std::abs(at.x), l.floorSize.x / 2) << "Level" << l.level;
      EXPECT_LE(std::abs(at.z), l.floorSize.y / 2) << "Level" << l.level;
      // Only the walls' bodies are tested, with half a unit to each side of the pet. A pet may
      // start within a band, unlike a rival.
      for (const LayoutWall& w : l.walls)
        EXPECT_FALSE(overlapsXZ(at, 0.5f, 0.5f, w.body)) << "Level" << l.level << " rival " << p.rival << "'s pet in "
                                                         << w.name;
    }
  }
  EXPECT_GT(withPets, 5u);
  // Integer division: with 51 layouts, for example, half would be 25 and at most 24 could have
  // pets.
  EXPECT_LT(withPets, layouts.size() / 2) << "some levels, not most";
  EXPECT_GT(most, 1u);
  EXPECT_GT(kinds.size(), 3u);
}

TEST(ShippedLayouts, ABossEveryFewLevelsStartsClearOfWallsBandsRivalsAndThePlayer) {
  // The boss's body box at its starting build, turned any way.
  const float kBody = kBossHalfWidth * kBossScale * std::sqrt(2.0f);
  const float kRival = kRivalHalfWidth * kRivalScale * std::sqrt(2.0f);
  // `gap` is the current run of levels without a boss, and `longestGap` the longest such run met
  // so far.
  int bosses = 0, gap = 0, longestGap = 0;
  for (const LevelLayout& l : shippedLayouts()) {
    // Updated before the early continue, so levels without a boss count. Bosses at levels 3 and 8
    // leave levels 4 to 7, a gap of 4. The runs before the first boss and after the last one count
    // as well, so a limit of 5 puts the first boss at level 5 or earlier.
    gap = l.boss ? 0 : gap + 1;
    longestGap = std::max(longestGap, gap);
    if (!l.boss) continue;
    ++bosses;
    const Vec3 p = l.boss->position;
    // An exact comparison is fine, as 0 is held exactly: a boss starts on the floor, not above it.
    EXPECT_EQ(p.y, 0) << "Level" << l.level;
    // Measured from the arena's origin, which stands for the player's start here.
    EXPECT_GT(glm::length(p), 3.5f) << "Level" << l.level << ": clear of the player's start";
    for (const LayoutWall& w : l.walls) {
      EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.body)) << "Level" << l.level << " boss in " << w.name;
      EXPECT_FALSE(overlapsXZ(p, kBody, kBody, w.band)) << "Level" << l.level << " boss in " << w.name << "'s band";
    }
    // Reach of the boss plus reach of the rival, the same circle rule as for rivals among
    // themselves, with two different sizes.
    for (const LayoutRival& r : l.opponents)
      EXPECT_GE(glm::length(p - r.position), kBody + kRival) << "Level" << l.level;
  }
  EXPECT_GE(bosses, 8) << "a boss every few levels";
  EXPECT_LE(longestGap, 5);
  EXPECT_FALSE(shippedLayouts().front().boss) << "not in the tutorial";
}

// A valid layout every bad case below breaks in one place.
json validLayout() {
  // Many cases lean on these exact numbers. The 10 by 12 floor gives the limits 5 and 6 in the
  // messages, three opponents give the pet range 0 to 2, and level 3 matches the file name the
  // tests write. Text replacements search for 180.5, [10,12] and the levelInfo object. The
  // opponent at z -6 stands right on the floor's edge, which is allowed. Some entries leave out
  // facing, isAmong or coins to show those are optional.
  return json::parse(R"({
    "format": 1,
    "level": 3,
    "position": [1, 0, 2],
    "floor": {"size": [10, 12]},
    "walls": [
      {"name": "WallNorth", "center": [0, 1.5, 6.5], "size": [12, 3, 1],
       "band": {"center": [0, 1.3, 5.45], "size": [10, 2.5, 1]}},
      {"name": "Pillar", "center": [2, 1.5, -2], "size": [1, 3, 1.5],
       "band": {"center": [2, 1.3, -2], "size": [3, 2.5, 3.5]}}
    ],
    "opponents": [
      {"position": [-3, 0, 1], "facing": 90, "role": 2, "skin": 7},
      {"position": [4.5, 0, -6], "facing": 180.5, "role": 5, "skin": 31},
      {"position": [0, 0, 4], "role": 1, "skin": 0, "isAmong": true}
    ],
    "monsters": [
      {"position": [-2, 0, -3], "facing": 45, "kind": 2},
      {"position": [3, 0.5, 3], "kind": 4}
    ],
    "boss": null,
    "teleports": [
      {"position": [-4, 0, 5], "teleportTo": [4, 0, -5]},
      {"position": [4, 0, -5], "teleportTo": [-4, 0, 5]}
    ],
    "props": [
      {"kind": "breakable", "position": [2, 0, 2], "facing": 30, "coins": 3,
       "pieces": [{"center": [0, 0.4, 0], "size": [0.8, 0.8, 0.8]}]},
      {"kind": "explosive", "position": [-2, 0, -2],
       "pieces": [{"center": [0, 0.3, 0], "size": [0.6, 0.6, 0.6]}, {"center": [0, 0.9, 0], "size": [0.6, 0.6, 0.6]}]}
    ],
    "coins": [{"position": [1, 0.5, -1]}],
    "levelInfo": {"isBooster1": true, "isBooster2": false, "isBooster3": true, "isBonus": true, "c": 15}
  })");
}

// Gives each test a directory of its own, made before it and removed with its contents after it,
// so no test sees another's files.
class LayoutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the name to end in six X and writes the real letters over them in place. That
    // is why the string is not const, and why it holds the directory's true name afterwards.
    std::string pattern = (fs::temp_directory_path() / "bf_levels_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before a loader opens it. Writing the same level again replaces the earlier text. The name
  // comes from the loader's own path function, so both sides agree on it.
  void write(int n, const std::string& text) const { std::ofstream(levelLayoutPath(dir_, n)) << text; }

  fs::path dir_;
};

TEST_F(LayoutFiles, ValidLayoutReadsEveryField) {
  write(3, validLayout().dump());
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  // The base document must load without warnings, or the tests that count warnings after adding an
  // unknown field would count wrongly.
  EXPECT_TRUE(r.warnings.empty());
  const LevelLayout& l = *r.layout;
  EXPECT_EQ(l.level, 3);
  EXPECT_EQ(l.position, Vec3(1, 0, 2));
  EXPECT_EQ(l.floorSize, Vec2(10, 12));
  ASSERT_EQ(l.walls.size(), 2u);
  // Walls keep the order of the file, so index 1 is the pillar. Its body and band have different
  // sizes, which shows that one is not read in place of the other.
  EXPECT_EQ(l.walls[1].name, "Pillar");
  EXPECT_EQ(l.walls[1].body.center, Vec3(2, 1.5f, -2));
  EXPECT_EQ(l.walls[1].body.size, Vec3(1, 3, 1.5f));
  EXPECT_EQ(l.walls[0].band.center, Vec3(0, 1.3f, 5.45f));
  EXPECT_EQ(l.walls[0].band.size, Vec3(10, 2.5f, 1));
  ASSERT_EQ(l.opponents.size(), 3u);
  // Negative and fractional coordinates on purpose, so a dropped sign or a cut to whole numbers is
  // seen.
  EXPECT_EQ(l.opponents[1].position, Vec3(4.5f, 0, -6));
  EXPECT_FLOAT_EQ(l.opponents[1].facing, 180.5f);
  EXPECT_EQ(l.opponents[1].role, 5);
  EXPECT_EQ(l.opponents[1].skin, 31);
  EXPECT_FLOAT_EQ(l.opponents[2].facing, 0) << "facing is optional";
  EXPECT_TRUE(l.opponents[2].isAmong);
  EXPECT_FALSE(l.opponents[1].isAmong) << "isAmong is optional";
  ASSERT_EQ(l.monsters.size(), 2u);
  EXPECT_EQ(l.monsters[0].position, Vec3(-2, 0, -3));
  EXPECT_FLOAT_EQ(l.monsters[0].facing, 45);
  EXPECT_EQ(l.monsters[0].kind, 2);
  EXPECT_EQ(l.monsters[1].position, Vec3(3, 0.5f, 3));
  EXPECT_FLOAT_EQ(l.monsters[1].facing, 0) << "facing is optional";
  EXPECT_EQ(l.monsters[1].kind, 4);
  // The base document spells out a null boss, which reads the same as having no boss field.
  EXPECT_FALSE(l.boss.has_value());
  ASSERT_EQ(l.teleports.size(), 2u);
  EXPECT_EQ(l.teleports[0].position, Vec3(-4, 0, 5));
  EXPECT_EQ(l.teleports[0].teleportTo, Vec3(4, 0, -5));
  ASSERT_EQ(l.props.size(), 2u);
  EXPECT_EQ(l.props[0].kind, PropKind::Breakable);
  EXPECT_EQ(l.props[0].position, Vec3(2, 0, 2));
  EXPECT_FLOAT_EQ(l.props[0].facing, 30);
  EXPECT_EQ(l.props[0].coins, 3);
  ASSERT_EQ(l.props[0].pieces.size(), 1u);
  EXPECT_EQ(l.props[0].pieces[0].size, Vec3(0.8f, 0.8f, 0.8f));
  EXPECT_EQ(l.props[1].kind, PropKind::Explosive);
  EXPECT_EQ(l.props[1].coins, 0) << "coins are optional";
  ASSERT_EQ(l.props[1].pieces.size(), 2u);
  EXPECT_EQ(l.props[1].pieces[1].center, Vec3(0, 0.9f, 0));
  ASSERT_EQ(l.coins.size(), 1u);
  EXPECT_EQ(l.coins[0].position, Vec3(1, 0.5f, -1));
  EXPECT_TRUE(l.levelInfo.isBooster1);
  EXPECT_FALSE(l.levelInfo.isBooster2);
  EXPECT_TRUE(l.levelInfo.isBooster3);
  EXPECT_TRUE(l.levelInfo.isBonus);
  EXPECT_EQ(l.levelInfo.c, 15);
}

// A layout written before the arena objects: no pads, props or coins, every
// booster offered and no bonus.
TEST_F(LayoutFiles, MissingArenaObjectsAndOptionsReadAsNoneAndEveryBooster) {
  // Null and an empty object are two ways to say nothing about the options, and both must end in
  // the same defaults.
  for (const json& info : {json(nullptr), json::object()}) {
    json doc = validLayout();
    // Removed entirely, not emptied, so this tests the absent key and not the empty list.
    doc.erase("teleports");
    doc.erase("props");
    doc.erase("coins");
    doc["levelInfo"] = info;
    write(3, doc.dump());
    LevelLoadResult r = loadLevelLayout(dir_, 3);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.layout->teleports.empty());
    EXPECT_TRUE(r.layout->props.empty());
    EXPECT_TRUE(r.layout->coins.empty());
    const LayoutLevelInfo& l = r.layout->levelInfo;
    EXPECT_TRUE(l.isBooster1 && l.isBooster2 && l.isBooster3) << info.dump();
    EXPECT_FALSE(l.isBonus);
    // The time used when the file gives none. The base document has 15, so a value left over from
    // it would not pass.
    EXPECT_EQ(l.c, 20);
  }
}

TEST_F(LayoutFiles, ABossReadsItsPlaceAndFacingAndWarnsOfFieldsItDoesNotKnow) {
  json doc = validLayout();
  // The inner braces become a JSON object, because each entry is a pair starting with a string,
  // while the three plain numbers become an array.
  doc["boss"] = {{"position", {-2.5, 0, 5}}, {"facing", 200}, {"crown", "gold"}};
  write(3, doc.dump());
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(r.layout->boss.has_value());
  EXPECT_EQ(r.layout->boss->position, Vec3(-2.5f, 0, 5));
  EXPECT_FLOAT_EQ(r.layout->boss->facing, 200);
  ASSERT_EQ(r.warnings.size(), 1u);
  // The leading colon and space pin the whole path: the field's name comes straight after the
  // file's, with nothing in between.
  EXPECT_NE(r.warnings[0].find(": boss.crown: unknown field"), std::string::npos) << r.warnings[0];

  // Position alone, so the facing has to fall back to 0 and not keep the 200 of the load before.
  doc["boss"] = {{"position", {0, 0, 0}}};
  write(3, doc.dump());
  r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FLOAT_EQ(r.layout->boss->facing, 0) << "facing is optional";
  // The key is gone altogether, the third form after an object here and a null in the base
  // document.
  doc.erase("boss");
  write(3, doc.dump());
  r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(r.layout->boss.has_value()) << "no field, no boss";
}

// Monsters are opponents too: a level of monsters alone is a level; without the
// field there are none; a field a monster does not know is only a warning.
TEST_F(LayoutFiles, MonstersAloneMakeALevelAndTheFieldIsOptional) {
  json doc = validLayout();
  // Emptied, not erased: the list itself is required, and a missing one is an error even when
  // there are monsters.
  doc["opponents"] = json::array();
  // The monster still loads along with the other; the extra field costs a single warning.
  doc["monsters"][0]["colour"] = "green";
  write(3, doc.dump());
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.layout->monsters.size(), 2u);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find(": monsters[0].colour: unknown field"), std::string::npos) << r.warnings[0];

  // Started afresh, so the opponents are back. Without monsters or a boss, a level with no
  // opponents would be refused.
  doc = validLayout();
  doc.erase("monsters");
  write(3, doc.dump());
  r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.layout->monsters.empty());
}

// Some rivals bring a pet: each entry names its rival by place in the list and
// its pet by number; without the field no rival has one.
TEST_F(LayoutFiles, PetsNameTheirRivalsAndTheFieldIsOptional) {
  json doc = validLayout();
  // The numbers take both ends of the pet range, 0 and 7, and both ends of the rival range for
  // three opponents. The entries do not follow the order of the rivals, so the loader must keep
  // the file's order and not sort.
  doc["pets"] = {{{"rival", 2}, {"pet", 7}}, {{"rival", 0}, {"pet", 0}, {"hat", "red"}}};
  write(3, doc.dump());
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.layout->pets.size(), 2u);
  EXPECT_EQ(r.layout->pets[0].rival, 2);
  EXPECT_EQ(r.layout->pets[0].pet, 7);
  EXPECT_EQ(r.layout->pets[1].rival, 0);
  EXPECT_EQ(r.layout->pets[1].pet, 0);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find(": pets[1].hat: unknown field"), std::string::npos) << r.warnings[0];

  // The base document has no pets field, so writing it unchanged is the case without one.
  write(3, validLayout().dump());
  r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.layout->pets.empty());
}

TEST_F(LayoutFiles, UnknownFieldsAreWarningsNotErrors) {
  json doc = validLayout();
  // One unknown field at the top, one inside a list entry and one two objects down, so the path in
  // the warning is tested at each depth.
  doc["weather"] = "rain";
  doc["opponents"][1]["hat"] = true;
  doc["walls"][0]["band"]["colour"] = "red";
  write(3, doc.dump());
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.warnings.size(), 3u);
  // Joined into one text, so the test does not depend on the order in which the warnings are
  // given.
  std::string all = r.warnings[0] + "\n" + r.warnings[1] + "\n" + r.warnings[2];
  for (const char* field : {": weather: unknown field", ": opponents[1].hat: unknown field",
                            ": walls[0].band.colour: unknown field"})
    EXPECT_NE(all.find(field), std::string::npos) << field << " in\n" << all;
  EXPECT_NE(r.warnings[0].find("Level3.json"), std::string::npos);
}

TEST_F(LayoutFiles, MissingFileNamesTheFileAndTheLevel) {
  // Nothing was written, so the directory is empty. The message must give the full path looked for
  // as well as the level wanted.
  LevelLoadResult r = loadLevelLayout(dir_, 51);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find((dir_ / "Level51.json").string()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("expected the layout of level 51"), std::string::npos) << r.error;
}

// One broken document and what its error must say. A row gives its document in one of three ways:
// an edit of the valid layout, a fixed text, or a function that builds the text. The other two are
// left null.
struct BadCase {
  const char* label;
  std::function<void(json&)> breakIt;  // applied to the valid layout
  const char* raw;                      // or this text instead, when set
  // Must appear in the error. A row that starts it with a colon and space and ends it with a colon
  // pins the whole path: ": position:" does not match an error at opponents[1].position.
  const char* field;
  // A part of the message, not all of it, so wording outside this part may change without touching
  // the row.
  const char* expected;
  std::function<std::string()> text = nullptr;  // or this text, for what a json value cannot hold
};

// The valid layout with `from` (its first occurrence) replaced by `to`.
std::string validWith(const std::string& from, const std::string& to) {
  // Dumped without spaces and with the keys of each object in alphabetical order, so `from` has to
  // be written in that form: levelInfo begins with c, whatever the order in the source.
  std::string text = validLayout().dump();
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A text that is not found is reported above and the document comes back unchanged, since
  // replace would throw on a position past the end.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `depth` containers, opened by `open` and closed by `close`, around a 1.
std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
  // Built as text because a tree this deep is exactly what must not exist in memory. nested(2,
  // "[", "]") gives [[1]].
  std::string text;
  // The final length is known, so the text is sized once and not regrown over hundreds of
  // thousands of appends.
  text.reserve(depth * (open.size() + close.size()) + 1);
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

json copies(const json& one, std::size_t count) {
  // A new array is filled before the caller assigns it, so `one` may be an element of the very
  // list that gets replaced.
  json out = json::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(one);
  return out;
}

// Each row: label, edit, fixed text, field, expected words, and a builder where needed. Several
// ranges sit one step past the limit on purpose, such as role 0 and 6 for 1 to 5, or 33 pieces for
// 32. Some rows break two rules at once, and so fix which is reported: 1025 coins without
// positions must fail on the count, and four pets for the same rival on the number of pets. A new
// row needs a label of its own, as the test's name is made from it.
const BadCase kBadCases[] = {
    {"not JSON", nullptr, R"({"format": 1, "level": )", "not valid JSON", "expected a JSON object"},
    {"not an object", nullptr, "[1, 2]", "(document)", "expected a JSON object, got an array of 2"},
    {"no format", [](json& d) { d.erase("format"); }, nullptr, ": format:", "expected 1 (the layout format"},
    {"newer format", [](json& d) { d["format"] = 2; }, nullptr, ": format:", "got 2"},
    {"other level's file", [](json& d) { d["level"] = 4; }, nullptr, ": level:", "expected 3 (the number in the file's name), got 4"},
    {"short position", [](json& d) { d["position"] = {1, 2}; }, nullptr, ": position:", "expected an array of 3 numbers, got an array of 2"},
    {"text in position", [](json& d) { d["position"][1] = "up"; }, nullptr, ": position:", "expected an array of 3 numbers"},
    {"no floor", [](json& d) { d.erase("floor"); }, nullptr, ": floor:", "expected an object, got nothing"},
    {"negative floor", [](json& d) { d["floor"]["size"][1] = -12; }, nullptr, ": floor.size:", "expected an array of 2 positive numbers, got -12"},
    {"zero wall size", [](json& d) { d["walls"][1]["size"][0] = 0; }, nullptr, ": walls[1].size:", "positive numbers, got 0"},
    {"walls not a list", [](json& d) { d["walls"] = json::object(); }, nullptr, ": walls:", "expected an array, got an object"},
    {"wall without band", [](json& d) { d["walls"][0].erase("band"); }, nullptr, ": walls[0].band:", "expected an object, got nothing"},
    {"band of no depth", [](json& d) { d["walls"][0]["band"]["size"][2] = 0; }, nullptr, ": walls[0].band.size:", "positive numbers"},
    {"nameless wall", [](json& d) { d["walls"][1]["name"] = ""; }, nullptr, ": walls[1].name:", "expected a non-empty string"},
    {"no opponents", [](json& d) { d["opponents"] = json::array(); d["monsters"] = json::array(); }, nullptr, ": opponents:", "expected at least one opponent (or a monster or a boss)"},
    {"opponents missing", [](json& d) { d.erase("opponents"); }, nullptr, ": opponents:", "expected an array, got nothing"},
    {"opponent not an object", [](json& d) { d["opponents"][2] = 7; }, nullptr, ": opponents[2]:", "expected an object, got 7"},
    {"opponent position", [](json& d) { d["opponents"][1]["position"] = "here"; }, nullptr, ": opponents[1].position:", "expected an array of 3 numbers, got the string \"here\""},
    {"opponent off the floor", [](json& d) { d["opponents"][0]["position"] = {5.5, 0, 0}; }, nullptr, ": opponents[0].position:", "expected a point on the floor (x within +-5, z within +-6)"},
    {"role 0", [](json& d) { d["opponents"][1]["role"] = 0; }, nullptr, ": opponents[1].role:", "expected an integer from 1 to 5, got 0"},
    {"role 6", [](json& d) { d["opponents"][1]["role"] = 6; }, nullptr, ": opponents[1].role:", "expected an integer from 1 to 5, got 6"},
    {"role 2.5", [](json& d) { d["opponents"][1]["role"] = 2.5; }, nullptr, ": opponents[1].role:", "expected an integer from 1 to 5, got 2.5"},
    {"huge role", [](json& d) { d["opponents"][1]["role"] = 18446744073709551615ull; }, nullptr, ": opponents[1].role:", "expected an integer from 1 to 5"},
    {"no skin", [](json& d) { d["opponents"][2].erase("skin"); }, nullptr, ": opponents[2].skin:", "expected an integer from 0 to 31, got nothing"},
    {"skin 32", [](json& d) { d["opponents"][0]["skin"] = 32; }, nullptr, ": opponents[0].skin:", "from 0 to 31, got 32"},
    {"skin -1", [](json& d) { d["opponents"][0]["skin"] = -1; }, nullptr, ": opponents[0].skin:", "from 0 to 31, got -1"},
    {"isAmong as text", [](json& d) { d["opponents"][2]["isAmong"] = "yes"; }, nullptr, ": opponents[2].isAmong:", "expected true or false (or no field), got the string \"yes\""},
    {"isAmong on a captain", [](json& d) { d["opponents"][1]["isAmong"] = true; }, nullptr, ": opponents[1].isAmong:", "expected false for a rival of role 5"},
    {"facing as text", [](json& d) { d["opponents"][0]["facing"] = "north"; }, nullptr, ": opponents[0].facing:", "expected a number"},
    {"monsters not a list", [](json& d) { d["monsters"] = json::object(); }, nullptr, ": monsters:", "expected an array (or no field), got an object"},
    {"monster not an object", [](json& d) { d["monsters"][1] = "slime"; }, nullptr, ": monsters[1]:", "expected an object, got the string \"slime\""},
    {"monster kind 0", [](json& d) { d["monsters"][0]["kind"] = 0; }, nullptr, ": monsters[0].kind:", "expected an integer from 1 to 4, got 0"},
    {"monster kind 5", [](json& d) { d["monsters"][1]["kind"] = 5; }, nullptr, ": monsters[1].kind:", "expected an integer from 1 to 4, got 5"},
    {"monster without kind", [](json& d) { d["monsters"][1].erase("kind"); }, nullptr, ": monsters[1].kind:", "expected an integer from 1 to 4, got nothing"},
    {"monster off the floor", [](json& d) { d["monsters"][0]["position"] = {0, 0, -6.5}; }, nullptr, ": monsters[0].position:", "expected a point on the floor (x within +-5, z within +-6)"},
    {"monster under the floor", [](json& d) { d["monsters"][1]["position"][1] = -1; }, nullptr, ": monsters[1].position[1]:", "from 0 to 10, got -1"},
    {"monster without position", [](json& d) { d["monsters"][0].erase("position"); }, nullptr, ": monsters[0].position:", "expected an array of 3 numbers, got nothing"},
    {"monster facing 400", [](json& d) { d["monsters"][0]["facing"] = 400; }, nullptr, ": monsters[0].facing:", "expected a number from -360 to 360, got 400"},
    {"pets not a list", [](json& d) { d["pets"] = json::object(); }, nullptr, ": pets:", "expected an array (or no field), got an object"},
    {"pet not an object", [](json& d) { d["pets"] = {5}; }, nullptr, ": pets[0]:", "expected an object, got 5"},
    {"pet without a rival", [](json& d) { d["pets"] = {{{"pet", 1}}}; }, nullptr, ": pets[0].rival:", "expected an integer from 0 to 2, got nothing"},
    {"pet of rival 3 of 3", [](json& d) { d["pets"] = {{{"rival", 3}, {"pet", 1}}}; }, nullptr, ": pets[0].rival:", "expected an integer from 0 to 2, got 3"},
    {"pet of rival -1", [](json& d) { d["pets"] = {{{"rival", -1}, {"pet", 1}}}; }, nullptr, ": pets[0].rival:", "from 0 to 2, got -1"},
    {"pet 8", [](json& d) { d["pets"] = {{{"rival", 0}, {"pet", 8}}}; }, nullptr, ": pets[0].pet:", "expected an integer from 0 to 7, got 8"},
    {"pet as text", [](json& d) { d["pets"] = {{{"rival", 0}, {"pet", "cat"}}}; }, nullptr, ": pets[0].pet:", "expected an integer from 0 to 7, got the string \"cat\""},
    {"two pets for one rival", [](json& d) { d["pets"] = {{{"rival", 1}, {"pet", 0}}, {{"rival", 1}, {"pet", 2}}}; }, nullptr, ": pets[1].rival:", "expected a rival without a pet (pets[0] is its pet), got 1"},
    {"more pets than rivals", [](json& d) { d["pets"] = copies({{"rival", 0}, {"pet", 0}}, 4); }, nullptr, ": pets:", "expected at most one pet per rival (3 in this level), got an array of 4"},
    {"a pet with no rival in the level", [](json& d) { d["opponents"] = json::array(); d["pets"] = {{{"rival", 0}, {"pet", 0}}}; }, nullptr, ": pets:", "at most one pet per rival (0 in this level), got an array of 1"},
    {"boss a number", [](json& d) { d["boss"] = 1; }, nullptr, ": boss:", "expected an object or null, got 1"},
    {"coins not a list", [](json& d) { d["coins"] = "many"; }, nullptr, ": coins:", "expected an array"},
    {"coin without position", [](json& d) { d["coins"][0] = json::object(); }, nullptr, ": coins[0].position:", "expected an array of 3 numbers, got nothing"},
    {"coin off the floor", [](json& d) { d["coins"][0]["position"] = {0, 0.5, 7}; }, nullptr, ": coins[0].position:", "expected a point on the floor"},
    {"pad without destination", [](json& d) { d["teleports"][1].erase("teleportTo"); }, nullptr, ": teleports[1].teleportTo:", "expected an array of 3 numbers, got nothing"},
    {"pad sending off the floor", [](json& d) { d["teleports"][0]["teleportTo"] = {9, 0, 0}; }, nullptr, ": teleports[0].teleportTo:", "expected a point on the floor (x within +-5, z within +-6)"},
    {"pad without position", [](json& d) { d["teleports"][0].erase("position"); }, nullptr, ": teleports[0].position:", "expected an array of 3 numbers, got nothing"},
    {"pad a number", [](json& d) { d["teleports"][0] = 4; }, nullptr, ": teleports[0]:", "expected an object, got 4"},
    {"prop without pieces", [](json& d) { d["props"][0]["pieces"] = json::array(); }, nullptr, ": props[0].pieces:", "expected from 1 to 32 pieces, got an array of 0"},
    {"prop pieces missing", [](json& d) { d["props"][1].erase("pieces"); }, nullptr, ": props[1].pieces:", "expected an array, got nothing"},
    {"33 pieces", [](json& d) { d["props"][1]["pieces"] = copies(d["props"][1]["pieces"][0], 33); }, nullptr, ": props[1].pieces:", "expected from 1 to 32 pieces, got an array of 33"},
    {"piece of no size", [](json& d) { d["props"][1]["pieces"][1]["size"][0] = 0; }, nullptr, ": props[1].pieces[1].size:", "positive numbers, got 0"},
    {"piece far from its prop", [](json& d) { d["props"][0]["pieces"][0]["center"][2] = 11; }, nullptr, ": props[0].pieces[0].center[2]:", "expected a number from -10 to 10, got 11"},
    {"prop of no kind", [](json& d) { d["props"][0].erase("kind"); }, nullptr, ": props[0].kind:", "expected \"breakable\" or \"explosive\", got nothing"},
    {"prop of an unknown kind", [](json& d) { d["props"][0]["kind"] = "vase"; }, nullptr, ": props[0].kind:", "expected \"breakable\" or \"explosive\", got the string \"vase\""},
    {"prop with 21 coins", [](json& d) { d["props"][0]["coins"] = 21; }, nullptr, ": props[0].coins:", "expected an integer from 0 to 20, got 21"},
    {"prop off the floor", [](json& d) { d["props"][1]["position"] = {-6, 0, 0}; }, nullptr, ": props[1].position:", "expected a point on the floor"},
    {"bonus of negative time", [](json& d) { d["levelInfo"]["c"] = -5; }, nullptr, ": levelInfo.c:", "expected an integer from 0 to 99, got -5"},
    {"bonus of 100 s", [](json& d) { d["levelInfo"]["c"] = 100; }, nullptr, ": levelInfo.c:", "expected an integer from 0 to 99, got 100"},
    {"bonus time as text", [](json& d) { d["levelInfo"]["c"] = "20"; }, nullptr, ": levelInfo.c:", "expected an integer from 0 to 99, got the string \"20\""},
    {"booster flag as a number", [](json& d) { d["levelInfo"]["isBooster2"] = 1; }, nullptr, ": levelInfo.isBooster2:", "expected true or false (or no field), got 1"},
    {"levelInfo a list", [](json& d) { d["levelInfo"] = json::array(); }, nullptr, ": levelInfo:", "expected an object or null, got an array of 0"},
    {"boss a list", [](json& d) { d["boss"] = json::array(); }, nullptr, ": boss:", "expected an object or null, got an array of 0"},
    {"boss without a place", [](json& d) { d["boss"] = {{"facing", 90}}; }, nullptr, ": boss.position:", "expected an array of 3 numbers, got nothing"},
    {"boss off the floor", [](json& d) { d["boss"] = {{"position", {0, 0, -6.5}}}; }, nullptr, ": boss.position:", "expected a point on the floor (x within +-5, z within +-6)"},
    {"boss in the air", [](json& d) { d["boss"] = {{"position", {0, 11, 0}}}; }, nullptr, ": boss.position[1]:", "expected a number from 0 to 10, got 11"},
    {"boss facing as text", [](json& d) { d["boss"] = {{"position", {0, 0, 0}}, {"facing", "south"}}; }, nullptr, ": boss.facing:", "expected a number"},
    {"boss facing 400", [](json& d) { d["boss"] = {{"position", {0, 0, 0}}, {"facing", 400}}; }, nullptr, ": boss.facing:", "expected a number from -360 to 360, got 400"},

    // Nesting deep enough to overflow the stack when the tree is copied.
    {"monsters nested 300000 deep", nullptr, nullptr, ": monsters[0][0][0]", "expected at most 64 levels of nesting",
     [] { return validWith(R"("monsters":[)", R"("monsters":[)" + nested(300000, "[", "]") + ","); }},
    {"levelInfo nested 100000 deep", nullptr, nullptr, ": levelInfo.a.a.a", "expected at most 64 levels of nesting",
     [] { return validWith(R"("levelInfo":{"c":15,"isBonus":true,"isBooster1":true,"isBooster2":false,"isBooster3":true})",
                          R"("levelInfo":)" + nested(100000, R"({"a":)", "}")); }},
    {"document a million brackets deep", nullptr, nullptr, "Level3.json: [0][0]", "expected at most 64 levels of nesting",
     [] { return std::string(1000000, '['); }},

    // Numbers no double holds: the parser's own fault, still named by file and field.
    {"facing 1e400", nullptr, nullptr, ": opponents[1].facing:", "expected a number from -1e308 to 1e308",
     [] { return validWith("180.5", "1e400"); }},
    {"floor -1e400", nullptr, nullptr, ": floor.size[1]:", "expected a number from -1e308 to 1e308",
     [] { return validWith("[10,12]", "[10,-1e400]"); }},

    // Numbers a float turns into infinity or 0, or no real level comes near.
    {"floor 1e39", [](json& d) { d["floor"]["size"][0] = 1e39; }, nullptr, ": floor.size[0]:", "expected a number above 0 and at most 500, got 1e+39"},
    {"infinite floor, far opponent", [](json& d) { d["floor"]["size"] = {1e300, 1e300}; d["opponents"][0]["position"] = {1e300, 0, 0}; }, nullptr, ": floor.size[0]:", "expected a number above 0 and at most 500, got 1e+300"},
    {"floor 501", [](json& d) { d["floor"]["size"][1] = 501; }, nullptr, ": floor.size[1]:", "above 0 and at most 500, got 501"},
    {"wall 1e308 thick", [](json& d) { d["walls"][0]["size"][2] = 1e308; }, nullptr, ": walls[0].size[2]:", "expected a number above 0 and at most 500, got 1e+308"},
    {"wall centre 1e39", [](json& d) { d["walls"][1]["center"][2] = 1e39; }, nullptr, ": walls[1].center[2]:", "expected a number from -1000 to 1000, got 1e+39"},
    {"band centre -1e300", [](json& d) { d["walls"][1]["band"]["center"][0] = -1e300; }, nullptr, ": walls[1].band.center[0]:", "from -1000 to 1000, got -1e+300"},
    {"band too thin for a float", [](json& d) { d["walls"][0]["band"]["size"][1] = 1e-50; }, nullptr, ": walls[0].band.size[1]:", "expected a number above 0 and at most 500, got 1e-50"},
    {"root 1e39 away", [](json& d) { d["position"][0] = 1e39; }, nullptr, ": position[0]:", "expected a number from -1000 to 1000, got 1e+39"},
    {"facing 1e308", [](json& d) { d["opponents"][1]["facing"] = 1e308; }, nullptr, ": opponents[1].facing:", "expected a number from -360 to 360, got 1e+308"},
    {"facing -1e39", [](json& d) { d["opponents"][0]["facing"] = -1e39; }, nullptr, ": opponents[0].facing:", "from -360 to 360, got -1e+39"},
    {"opponent 1e30 up", [](json& d) { d["opponents"][0]["position"][1] = 1e30; }, nullptr, ": opponents[0].position[1]:", "expected a number from 0 to 10, got 1e+30"},
    {"opponent under the floor", [](json& d) { d["opponents"][2]["position"][1] = -3; }, nullptr, ": opponents[2].position[1]:", "from 0 to 10, got -3"},

    // Counts and sizes no real level reaches.
    {"65 opponents", [](json& d) { d["opponents"] = copies(d["opponents"][0], 65); }, nullptr, ": opponents:", "expected at most 64 opponents, got an array of 65"},
    {"65 monsters", [](json& d) { d["monsters"] = copies(d["monsters"][0], 65); }, nullptr, ": monsters:", "expected at most 64 monsters, got an array of 65"},
    {"257 walls", [](json& d) { d["walls"] = copies(d["walls"][0], 257); }, nullptr, ": walls:", "expected at most 256 walls, got an array of 257"},
    {"1025 coins", [](json& d) { d["coins"] = copies(json::object(), 1025); }, nullptr, ": coins:", "expected at most 1024 entries, got an array of 1025"},
    {"1025 props", [](json& d) { d["props"] = copies(1, 1025); }, nullptr, ": props:", "expected at most 1024 entries"},
    {"2 MB file", nullptr, nullptr, "Level3.json:", "expected a layout of at most 1048576 bytes",
     [] { return validLayout().dump() + std::string(2 << 20, ' '); }},
};

// Joins the temporary directory of LayoutFiles with a row of the table, so each row runs as a test
// of its own in a fresh directory.
class BadLayout : public LayoutFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLayout, IsRefusedNamingFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  std::string text;
  // The builder goes first, then the fixed text, then the edit. A row with none of them would call
  // an empty std::function, which throws.
  if (c.text) {
    text = c.text();
  } else if (c.raw) {
    text = c.raw;
  } else {
    // A fresh copy for each row, so the edits cannot add up.
    json doc = validLayout();
    c.breakIt(doc);
    text = doc.dump();
  }
  // Written and loaded as level 3 whatever the document says, which is how the row with level 4
  // inside becomes another level's file.
  write(3, text);
  LevelLoadResult r = loadLevelLayout(dir_, 3);
  // Asserted, because the error text checked below means something only when the load was refused.
  ASSERT_FALSE(r.ok()) << c.label;
  // The full path must be there, in addition to the field and the expectation.
  EXPECT_NE(r.error.find((dir_ / "Level3.json").string()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(c.field), std::string::npos) << c.label << ": " << r.error;
  EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.label << ": " << r.error;
}

INSTANTIATE_TEST_SUITE_P(Files, BadLayout, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique in the suite. "role 2.5" becomes role_2_5, so two labels that
                           // differ only in punctuation would clash.
                           std::string name;
                           // The cast matters: isalnum is undefined for a negative char, which a
                           // letter outside ASCII can be.
                           for (const char* p = param.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The bounds refuse only what no real level writes: a layout at every one of them loads.
// A file many times the loader's read size, of a length no read size divides:
// every piece arrives once and in order.
TEST_F(LayoutFiles, ALongFileReadsWholeAndInOrder) {
  json doc = validLayout();
  json coins = json::array();
  // x runs through -3 to 3 and z through -5 to 5, inside the floor's limits of 5 and 6. The pair
  // repeats only after 7 * 11 = 77 coins, so a piece lost, doubled or swapped would shift the
  // places. 1000 coins also stay under the limit of 1024 entries.
  for (int i = 0; i < 1000; ++i) coins.push_back({{"position", {(i % 7) - 3, 0.5, (i % 11) - 5}}});
  doc["coins"] = coins;
  // Leading blanks are valid JSON and move the content off round offsets. The indented dump makes
  // the text longer still, with many line breaks.
  const std::string text = std::string(4099, ' ') + doc.dump(1);
  // Guards the test itself: a shorter text might be read in few pieces and prove little.
  ASSERT_GT(text.size(), 40000u);
  write(3, text);

  LevelLoadResult r = loadLevelLayout(dir_, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  // The same text parsed straight from memory serves as the reference, so a difference between the
  // two results comes from reading the file and not from parsing.
  LevelLoadResult parsed = parseLevelLayout(text, "Level3.json", 3);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(r.layout->coins.size(), 1000u);
  for (std::size_t i = 0; i < 1000; ++i) EXPECT_EQ(r.layout->coins[i].position, parsed.layout->coins[i].position) << i;
  // Worked out apart from the parser: 999 % 7 is 5 and 999 % 11 is 9, so the last coin lies at (2,
  // 0.5, 4).
  EXPECT_EQ(r.layout->coins.back().position, Vec3(-3 + 999 % 7, 0.5f, -5 + 999 % 11));
  EXPECT_EQ(r.layout->levelInfo.c, parsed.layout->levelInfo.c);
}

TEST_F(LayoutFiles, LayoutAtEveryLimitLoads) {
  json doc = validLayout();
  doc["position"] = {-1000, 0, 1000};
  // 500 is the largest side allowed, which puts the floor's edges at 250. The opponent and the
  // monsters below are placed on those edges.
  doc["floor"]["size"] = {500, 500};
  // Largest and very small sizes in one wall: a size has to be above 0 but has no other lower
  // limit as long as a float can hold it.
  doc["walls"][1]["size"] = {500, 500, 0.001};
  doc["walls"][1]["center"] = {1000, -1000, 1000};
  // The copies share one name and one place, so the limit is on number alone; neither repeated
  // names nor overlapping walls are refused here.
  doc["walls"] = copies(doc["walls"][1], kMaxLayoutWalls);
  doc["opponents"][0]["facing"] = -360;
  doc["opponents"][1]["facing"] = 360;
  // On the floor's corner and at the greatest height, 10, so all three coordinates are at a limit.
  doc["opponents"][2]["position"] = {250, 10, -250};
  // A copy of the list, with the three edited opponents first and the first one repeated until the
  // limit is reached. Index 2 therefore still holds the one at the corner, checked below.
  json opponents = doc["opponents"];
  while (opponents.size() < kMaxLayoutOpponents) opponents.push_back(doc["opponents"][0]);
  doc["opponents"] = opponents;
  // Coins may all lie in one spot; only their number and the bounds of each place count.
  doc["coins"] = copies(json{{"position", {0, 10, 0}}}, kMaxLayoutObjects);
  doc["monsters"] = copies(json{{"position", {-250, 10, 250}}, {"facing", -360}, {"kind", 4}}, kMaxLayoutMonsters);
  // The root is level 0 and levelInfo level 1: 63 objects below it make 64 levels.
  json info = 1;
  // Wraps the value from the inside out, one object per turn. The name `a` is unknown to
  // levelInfo, which is a warning and not an error, so the depth alone is put to the test.
  for (int i = 0; i < kMaxLayoutDepth - 1; ++i) info = json{{"a", info}};
  doc["levelInfo"] = info;
  std::string text = doc.dump();
  // Asserted before the subtraction below: the sizes are unsigned, so a longer text would wrap
  // round to a huge number of blanks.
  ASSERT_LE(text.size(), kMaxLayoutBytes);
  // Blanks after the document are valid JSON, so they bring the file to exactly the largest size
  // without changing what it says.
  write(3, text + std::string(kMaxLayoutBytes - text.size(), ' '));

  LevelLoadResult r = loadLevelLayout(dir_, 3);
  // A single limit that is off by one, in the wrong direction, makes the whole load fail, and the
  // error printed here names which.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.layout->opponents.size(), kMaxLayoutOpponents);
  EXPECT_EQ(r.layout->walls.size(), kMaxLayoutWalls);
  EXPECT_EQ(r.layout->opponents[2].position, Vec3(250, 10, -250));
  EXPECT_FLOAT_EQ(r.layout->opponents[1].facing, 360);
  ASSERT_EQ(r.layout->monsters.size(), kMaxLayoutMonsters);
  EXPECT_EQ(r.layout->monsters.back().position, Vec3(-250, 10, 250));

  // One level deeper, or one byte more, is refused.
  doc["levelInfo"] = json{{"a", info}};
  // Parsed from memory under a name of its own, which shows that the error uses the name passed in
  // and not a path.
  LevelLoadResult deeper = parseLevelLayout(doc.dump(), "Deep.json", 3);
  EXPECT_FALSE(deeper.ok());
  EXPECT_NE(deeper.error.find("Deep.json: levelInfo"), std::string::npos) << deeper.error;
  EXPECT_NE(deeper.error.find("at most 64 levels of nesting"), std::string::npos) << deeper.error;
  // Uses the earlier `text`, whose nesting is still allowed, and not the deeper document. So the
  // one extra byte is the only thing to refuse.
  write(3, text + std::string(kMaxLayoutBytes - text.size() + 1, ' '));
  EXPECT_FALSE(loadLevelLayout(dir_, 3).ok());
}

}  // namespace
}  // namespace bf
