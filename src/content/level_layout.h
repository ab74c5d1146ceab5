#pragma once
// A level layout as read from data/levels/LevelN.json: the arena, its walls with
// their turning bands, and the opponents of the enemy container. The loader
// checks every field and names the file, the field and what it expected.
//
// Coordinates are local to the layout's root: the floor's top face is y = 0 and
// its centre is the root; `facing` is degrees about y, 0 looking along +z.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace bf {

// The only layout format this build reads.
inline constexpr int kLevelFormat = 1;

// Bounds far beyond any real level (the largest floor is 34 units, the tallest
// wall 60, the most rivals 15 and monsters 7, the biggest file a few KB): a file past them is
// broken or hostile, and refusing it keeps floats finite and the stack shallow.
inline constexpr std::size_t kMaxLayoutBytes = 1 << 20;
inline constexpr int kMaxLayoutDepth = 64;           // levels of nesting; a real layout uses 5
inline constexpr double kMaxLayoutSize = 500;        // any full extent: floor, wall, band
inline constexpr double kMaxLayoutCoordinate = 1000;  // any centre or the root, each axis
inline constexpr double kMaxRivalHeight = 10;        // a rival starts at y 0..this, above the floor
inline constexpr double kMaxFacing = 360;            // degrees either way
inline constexpr std::size_t kMaxLayoutWalls = 256;
inline constexpr std::size_t kMaxLayoutOpponents = 64;
inline constexpr std::size_t kMaxLayoutMonsters = 64;
inline constexpr std::size_t kMaxLayoutObjects = 1024;  // in each of teleports, props, coins
inline constexpr std::size_t kMaxPropPieces = 32;
inline constexpr int kMaxPropCoins = 20;       // coins a prop reveals
inline constexpr double kMaxPieceExtent = 10;  // a piece's centre and size, each axis, about its prop
inline constexpr int kMaxBonusSeconds = 99;    // the bonus timer reads "00:NN"

struct LayoutBox {
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};  // full extents
};

// A solid block, and the trigger band tagged "Turn180" that a fighter crosses
// before it can touch the block.
struct LayoutWall {
  std::string name;
  LayoutBox body;
  LayoutBox band;
};

// A rival fighter: weapon kind 1..5 (the fighter roles) and character 0..31;
// `isAmong` marks a sword rival (role 1 only) that does not grow from its kills.
struct LayoutRival {
  Vec3 position{0, 0, 0};
  float facing = 0;
  int role = 1;
  int skin = 0;
  bool isAmong = false;
};

// The level's boss, where it stands and which way it faces; it counts as one
// opponent beside the rivals.
struct LayoutBoss {
  Vec3 position{0, 0, 0};
  float facing = 0;
};

// A slime monster: its kind 1..4 (content/monster_template.h), where it
// stands and which way it faces, on the floor like a rival.
struct LayoutMonster {
  Vec3 position{0, 0, 0};
  float facing = 0;
  int kind = 1;
};

// A pet one of the rivals brings along: `rival` indexes `opponents`, `pet` is
// the pet number (content/pet_templates.h). Only for show.
struct LayoutPet {
  int rival = 0;
  int pet = 0;
};

// ---- arena objects and the level's options ----

// A teleport pad on the floor and the point on the floor it sends a traveller to.
struct LayoutTeleport {
  Vec3 position{0, 0, 0};
  Vec3 teleportTo{0, 0, 0};
};

enum class PropKind { Breakable, Explosive };

// A prop standing on the floor, built of box pieces placed about its position;
// the first hit breaks it (or blows it apart) and reveals `coins` coins.
struct LayoutProp {
  PropKind kind = PropKind::Breakable;
  Vec3 position{0, 0, 0};
  float facing = 0;
  std::vector<LayoutBox> pieces;
  int coins = 0;
};

// A coin lying in the arena, taken by the player touching it.
struct LayoutCoin {
  Vec3 position{0, 0, 0};
};

// The boosters the level offers and whether it is a timed bonus level.
struct LayoutLevelInfo {
  bool isBooster1 = true;
  bool isBooster2 = true;
  bool isBooster3 = true;
  bool isBonus = false;
  int c = 20;  // bonus seconds
};

struct LevelLayout {
  int level = 0;  // N of "Level" + N
  Vec3 position{0, 0, 0};
  Vec2 floorSize{0, 0};  // x by z
  std::vector<LayoutWall> walls;
  std::vector<LayoutRival> opponents;
  // Opponents too, beside the rivals under the enemy container.
  std::vector<LayoutMonster> monsters;
  std::optional<LayoutBoss> boss;  // none: no boss (the field null or missing)
  std::vector<LayoutPet> pets;     // at most one per rival; none when missing
  // Arena objects and the level's options.
  std::vector<LayoutTeleport> teleports;
  std::vector<LayoutProp> props;
  std::vector<LayoutCoin> coins;
  LayoutLevelInfo levelInfo;  // null or no field: every booster, no bonus
};

struct LevelLoadResult {
  std::optional<LevelLayout> layout;  // set when the file is usable
  std::string error;                  // "file: field: expected ..., got ..."
  std::vector<std::string> warnings;  // fields this build does not know, ignored
  bool ok() const { return layout.has_value(); }
};

// The file LevelN.json in `levelsDir`.
std::filesystem::path levelLayoutPath(const std::filesystem::path& levelsDir, int n);
// Reads and checks LevelN.json. Never throws for bad content.
LevelLoadResult loadLevelLayout(const std::filesystem::path& levelsDir, int n);
// The same checks on a document already read; `file` names it in messages.
LevelLoadResult parseLevelLayout(const std::string& text, const std::string& file, int n);

}  // namespace bf
