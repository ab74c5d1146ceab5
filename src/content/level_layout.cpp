/*
 * Loads a level's JSON file into a LevelLayout, or into one error message that says what was
 * expected and what was found. loadLevelLayout reads the bytes under a size cap and hands them to
 * parseLevelLayout, which parses them with FieldTracker watching the parser and then has Reader
 * turn the tree into the struct. Reader throws a LayoutFault at the first fault, and
 * parseLevelLayout makes it the error text. Unknown fields only add warnings, which are dropped
 * when the load fails. buildLevel asserts on roles, skins, kinds and pet numbers instead of
 * reporting them, so the ranges checked here must match the templates it looks up.
 */
#include "content/level_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "base/scene_names.h"
#include "content/monster_template.h"
#include "content/pet_templates.h"

namespace bf {
namespace {

using nlohmann::json;

// The first fault found; one clear message beats a cascade of follow-on ones.
struct LayoutFault {
  // A path such as walls[2].size. parseLevelLayout joins the three parts as "file: field: expected
  // X, got Y", so the other two must be worded to fit that sentence.
  std::string field;
  std::string expected;
  std::string got;
};

// For message text alone: the stream's default keeps six significant digits and drops trailing
// zeros, so 2.5 prints as 2.5 and 1234567 as 1.23457e+06.
std::string formatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A null pointer stands for an absent field and reads as "nothing", while a JSON null that is
// present reads as "null". Strings are cut to 24 bytes and containers are only summed up, to keep
// the message short.
std::string describe(const json* v) {
  if (!v) return "nothing";
  switch (v->type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return v->get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return v->dump();
    case json::value_t::string: {
      std::string s = v->get<std::string>();
      if (s.size() > 24) s = s.substr(0, 24) + "...";
      return "the string \"" + s + "\"";
    }
    case json::value_t::array: return "an array of " + std::to_string(v->size());
    case json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

// At the document's top level the path is empty, and the key then stands alone instead of behind a
// dot.
std::string join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Thrown out of the parser's callback to abandon the parse at once. It is no json::exception, so
// parseLevelLayout needs a catch of its own for it.
struct TooDeep {};

// Follows the parser through the document so a fault it throws can name the
// field it was reading, and stops it before nesting deep enough to hurt: the
// tree is copied and walked recursively later.
class FieldTracker {
 public:
  // `depth` counts the containers already open, 0 for the outermost one, so exactly
  // kMaxLayoutDepth of them may nest and one more throws. Returning true makes the parser keep the
  // value; false would drop it from the tree.
  bool see(int depth, json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxLayoutDepth) throw TooDeep{};
        frames_.push_back({event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key:
        if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        // The pop must come before next(): a closed container is itself one finished value of the
        // container around it, and it is that parent's count which has to go up.
        if (!frames_.empty()) frames_.pop_back();
        next();
        break;
      case json::parse_event_t::value: next(); break;
    }
    return true;
  }

  // Joins the open frames from the outside in. For {"walls":[{"size":[1,,2]}]} the parser stops
  // after the 1 with the frames walls, 0 read, size, 1 read, which gives walls[0].size[1]: the
  // count of elements read is the index of the one being read.
  std::string path() const {
    std::string out;
    for (const Frame& f : frames_) out = f.isArray ? index(out, f.count) : (f.key.empty() ? out : join(out, f.key));
    return out;
  }

 private:
  struct Frame {
    bool isArray;
    std::size_t count;  // elements of an array already read
    std::string key;    // the object's member being read
  };
  // Only arrays count. An object's frame keeps its last key until the next one arrives, so a fault
  // just after a value, such as a missing comma, still names that value's field.
  void next() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().count;
  }
  std::vector<Frame> frames_;
};

// What a number must lie within; every bound is finite, so infinity never passes.
struct Range {
  double lo;
  double hi;
  bool positive = false;  // above 0 (lo is then 0, excluded)
  std::string text() const {
    return positive ? "above 0 and at most " + formatNumber(hi) : "from " + formatNumber(lo) + " to " + formatNumber(hi);
  }
  // Both ends are included, except that a positive range leaves out 0: kSize refuses 0, while the
  // height range 0 to kMaxRivalHeight accepts it.
  bool holds(double d) const { return std::isfinite(d) && (positive ? d > 0 : d >= lo) && d <= hi; }
};

const Range kSize{0, kMaxLayoutSize, true};
const Range kCoordinate{-kMaxLayoutCoordinate, kMaxLayoutCoordinate};

// Each helper takes the object, the key and the path of the object, so that a fault can name the
// full field. Check a value's type before calling get: a wrong type there throws the library's own
// exception, which reaches the user as "unreadable" without a field name.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& warnings) : file_(std::move(file)), warnings_(warnings) {}

  // Never returns, so the code after a failed check may use the pointer it has just tested. `got`
  // may be null, for a field that is absent.
  [[noreturn]] static void fail(std::string field, std::string expected, const json* got) {
    throw LayoutFault{std::move(field), std::move(expected), describe(got)};
  }

  // Returns null only for a missing key; a JSON null comes back as a pointer to a null value, and
  // each caller decides whether to accept that. The pointer leads into the parsed document and is
  // good only while that lives.
  static const json* member(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  static const json& object(const json& obj, std::string_view key, const std::string& path) {
    const json* v = member(obj, key);
    if (!v || !v->is_object()) fail(join(path, key), "an object", v);
    return *v;
  }

  static const json& array(const json& obj, std::string_view key, const std::string& path) {
    const json* v = member(obj, key);
    if (!v || !v->is_array()) fail(join(path, key), "an array", v);
    return *v;
  }

  static double number(const json& obj, std::string_view key, const std::string& path, const Range& range) {
    const json* v = member(obj, key);
    if (!v || !v->is_number()) fail(join(path, key), "a number", v);
    double d = v->get<double>();
    if (!range.holds(d)) fail(join(path, key), "a number " + range.text(), v);
    return d;
  }

  // Takes whole numbers as the parser types them: 3 passes, 3.0 is a float and is refused. `hi`
  // must not be negative, because the unsigned comparison below would turn it into a huge bound.
  static int integer(const json& obj, std::string_view key, const std::string& path, int lo, int hi) {
    const json* v = member(obj, key);
    std::string expected = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v || !v->is_number_integer()) fail(join(path, key), expected, v);
    // Non-negative numbers arrive unsigned; one beyond int64 must not wrap into range.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
      fail(join(path, key), expected, v);
    // Read as 64 bits and narrowed only after the range check, so a value too large for an int is
    // refused instead of being cut down to one that fits.
    std::int64_t x = v->get<std::int64_t>();
    if (x < lo || x > hi) fail(join(path, key), expected, v);
    return static_cast<int>(x);
  }

  // `count` numbers, each within `range` (taken per axis when `ranges` is given).
  static std::vector<float> numbers(const json& obj, std::string_view key, const std::string& path, std::size_t count,
                                    const Range& range, const Range* ranges = nullptr) {
    const json* v = member(obj, key);
    std::string expected = "an array of " + std::to_string(count) + (range.positive ? " positive numbers" : " numbers");
    if (!v || !v->is_array() || v->size() != count) fail(join(path, key), expected, v);
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) {
      const json& e = (*v)[i];
      // When given, `ranges` must hold `count` entries. `range` then no longer checks any number
      // and only decides the wording of the expected text.
      const Range& r = ranges ? ranges[i] : range;
      if (!e.is_number()) fail(join(path, key), expected, v);
      double d = e.get<double>();
      // A size of zero or less is reported against the whole array, as "an array of 3 positive
      // numbers"; one that is too large falls to the next check, which names the element and its
      // limits.
      if (r.positive && !(d > 0)) fail(join(path, key), expected, &e);
      if (!r.holds(d)) fail(index(join(path, key), i), "a number " + r.text(), &e);
      out.push_back(static_cast<float>(d));
      // A size too small for a float would read as 0: a wall of no thickness.
      if (r.positive && !(out.back() > 0)) fail(index(join(path, key), i), "a number " + r.text(), &e);
    }
    return out;
  }

  static Vec3 vec3(const json& obj, std::string_view key, const std::string& path, const Range& range,
                   const Range* ranges = nullptr) {
    auto n = numbers(obj, key, path, 3, range, ranges);
    return {n[0], n[1], n[2]};
  }

  static std::string name(const json& obj, std::string_view key, const std::string& path) {
    const json* v = member(obj, key);
    if (!v || !v->is_string() || v->get<std::string>().empty()) fail(join(path, key), "a non-empty string", v);
    return v->get<std::string>();
  }

  // An optional array of at most kMaxLayoutObjects entries (missing reads as empty).
  static const json* optionalArray(const json& obj, std::string_view key, const std::string& path) {
    const json* v = member(obj, key);
    // Callers must test this pointer before asking for the size, as their loops do with `v &&`. An
    // explicit null is not the same as a missing field and fails the next check.
    if (!v) return nullptr;
    if (!v->is_array()) fail(join(path, key), "an array (or no field)", v);
    if (v->size() > kMaxLayoutObjects)
      fail(join(path, key), "at most " + std::to_string(kMaxLayoutObjects) + " entries", v);
    return v;
  }

  static bool flag(const json& obj, std::string_view key, const std::string& path, bool byDefault) {
    const json* v = member(obj, key);
    if (!v) return byDefault;
    if (!v->is_boolean()) fail(join(path, key), "true or false (or no field)", v);
    return v->get<bool>();
  }

  // Fields this build does not know are a warning only: a newer tool may write them.
  void warnUnknown(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
    // `known` has to list each field the calling reader uses: one that is read but left out of the
    // list still loads, yet draws a warning that it was ignored.
    for (const auto& [key, value] : obj.items()) {
      bool isKnown = false;
      for (std::string_view k : known) isKnown = isKnown || key == k;
      if (!isKnown) warnings_.push_back(file_ + ": " + join(path, key) + ": unknown field, ignored");
    }
  }

  LayoutBox box(const json& obj, const std::string& path) {
    warnUnknown(obj, path, {"center", "size"});
    // Values in braces are evaluated left to right, so when both are bad the fault in the centre
    // is the one reported.
    return {vec3(obj, "center", path, kCoordinate), vec3(obj, "size", path, kSize)};
  }

  LayoutWall wall(const json& w, const std::string& path) {
    if (!w.is_object()) fail(path, "an object", &w);
    warnUnknown(w, path, {"name", "center", "size", "band"});
    LayoutWall out;
    out.name = name(w, "name", path);
    // Read field by field instead of through box(), which knows only "center" and "size" and would
    // warn about the wall's name and band.
    out.body = {vec3(w, "center", path, kCoordinate), vec3(w, "size", path, kSize)};
    out.band = box(object(w, "band", path), join(path, "band"));
    return out;
  }

  // Off the floor a fighter would stand in the void, outside every wall; it
  // starts on the floor's top face or a little above it.
  static Vec3 placeOnFloor(const json& r, const std::string& path, Vec2 floor, std::string_view key = "position") {
    // The height is limited here per axis; x and z get only the wide coordinate range at first,
    // since their real limit depends on the floor's size and is tested below.
    const Range onFloor[3] = {kCoordinate, {0, kMaxRivalHeight}, kCoordinate};
    const Vec3 at = vec3(r, key, path, kCoordinate, onFloor);
    // The floor is centred on the layout's origin and its y holds the depth along z. A floor of 20
    // by 30 accepts x = 10 and z = -15, both right on the edge, and refuses x = 10.5.
    if (std::abs(at.x) > floor.x / 2 || std::abs(at.z) > floor.y / 2)
      fail(join(path, key),
           "a point on the floor (x within +-" + formatNumber(static_cast<double>(floor.x) / 2) + ", z within +-" +
               formatNumber(static_cast<double>(floor.y) / 2) + ")",
           member(r, key));
    return at;
  }

  static float facing(const json& r, const std::string& path) {
    // Missing means 0, but a field that is present must be a number: null is refused.
    return member(r, "facing") ? static_cast<float>(number(r, "facing", path, {-kMaxFacing, kMaxFacing})) : 0.0f;
  }

  LayoutMonster monster(const json& m, const std::string& path, Vec2 floor) {
    if (!m.is_object()) fail(path, "an object", &m);
    warnUnknown(m, path, {"position", "facing", "kind"});
    LayoutMonster out;
    out.position = placeOnFloor(m, path, floor);
    out.facing = facing(m, path);
    // Kinds count from 1, unlike skins and pet numbers, which count from 0.
    out.kind = integer(m, "kind", path, 1, kMonsterKinds);
    return out;
  }

  // Missing reads as none.
  std::vector<LayoutMonster> monsters(const json& doc, Vec2 floor) {
    std::vector<LayoutMonster> out;
    const json* v = member(doc, "monsters");
    if (!v) return out;
    if (!v->is_array()) fail("monsters", "an array (or no field)", v);
    if (v->size() > kMaxLayoutMonsters)
      fail("monsters", "at most " + std::to_string(kMaxLayoutMonsters) + " monsters", v);
    for (std::size_t i = 0; i < v->size(); ++i) out.push_back(monster((*v)[i], index("monsters", i), floor));
    return out;
  }

  LayoutRival rival(const json& r, const std::string& path, Vec2 floor) {
    if (!r.is_object()) fail(path, "an object", &r);
    warnUnknown(r, path, {"position", "facing", "role", "skin", "isAmong"});
    LayoutRival out;
    out.position = placeOnFloor(r, path, floor);
    out.facing = facing(r, path);
    // Role and skin together pick the rival's template in buildLevel, where a pair without a
    // template trips an assert, so widen these limits only along with the templates.
    out.role = integer(r, "role", path, 1, 5);
    out.skin = integer(r, "skin", path, 0, 31);
    if (const json* among = member(r, "isAmong")) {
      if (!among->is_boolean()) fail(join(path, "isAmong"), "true or false (or no field)", among);
      // Only a sword kill reads it: on another weapon kind it is a slip of the author.
      if (among->get<bool>() && out.role != 1)
        fail(join(path, "isAmong"),
             "false for a rival of role " + std::to_string(out.role) + " (only sword rivals, role 1, are among)",
             among);
      out.isAmong = among->get<bool>();
    }
    return out;
  }

  // Missing reads as none; a rival brings one pet at most.
  std::vector<LayoutPet> pets(const json& doc, std::size_t rivals) {
    std::vector<LayoutPet> out;
    const json* v = member(doc, "pets");
    if (!v) return out;
    if (!v->is_array()) fail("pets", "an array (or no field)", v);
    // Also guards the loop: in a level without rivals even one pet fails here, so the upper bound
    // rivals - 1 below is never -1.
    if (v->size() > rivals)
      fail("pets", "at most one pet per rival (" + std::to_string(rivals) + " in this level)", v);
    for (std::size_t i = 0; i < v->size(); ++i) {
      const json& p = (*v)[i];
      const std::string path = index("pets", i);
      if (!p.is_object()) fail(path, "an object", &p);
      warnUnknown(p, path, {"rival", "pet"});
      LayoutPet pet;
      // An index into "opponents" alone; monsters and the boss can't be named. buildLevel fills
      // its list of rivals in that same order, so the index picks the same rival there.
      pet.rival = integer(p, "rival", path, 0, static_cast<int>(rivals) - 1);
      // Compares with the pets read so far. If pets[0] and pets[1] both name rival 0, the fault
      // falls on pets[1].rival and its message points back to pets[0].
      for (std::size_t j = 0; j < out.size(); ++j)
        if (out[j].rival == pet.rival)
          fail(join(path, "rival"), "a rival without a pet (" + index("pets", j) + " is its pet)", member(p, "rival"));
      pet.pet = integer(p, "pet", path, 0, kPetCount - 1);
      out.push_back(pet);
    }
    return out;
  }

  // An object, or null or no field for a level without a boss.
  std::optional<LayoutBoss> boss(const json& doc, Vec2 floor) {
    const json* b = member(doc, "boss");
    if (!b || b->is_null()) return std::nullopt;
    if (!b->is_object()) fail("boss", "an object or null", b);
    warnUnknown(*b, "boss", {"position", "facing"});
    LayoutBoss out;
    out.position = placeOnFloor(*b, "boss", floor);
    out.facing = facing(*b, "boss");
    return out;
  }

  // ---- arena objects and the level's options ----

  std::vector<LayoutTeleport> teleports(const json& doc, Vec2 floor) {
    std::vector<LayoutTeleport> out;
    const json* v = optionalArray(doc, "teleports", "");
    for (std::size_t i = 0; v && i < v->size(); ++i) {
      const json& t = (*v)[i];
      const std::string path = index("teleports", i);
      if (!t.is_object()) fail(path, "an object", &t);
      warnUnknown(t, path, {"position", "teleportTo"});
      LayoutTeleport pad;
      pad.position = placeOnFloor(t, path, floor);
      // A pad without its destination would hold its traveller forever.
      pad.teleportTo = placeOnFloor(t, path, floor, "teleportTo");
      out.push_back(pad);
    }
    return out;
  }

  LayoutProp prop(const json& p, const std::string& path, Vec2 floor) {
    if (!p.is_object()) fail(path, "an object", &p);
    warnUnknown(p, path, {"kind", "position", "facing", "pieces", "coins"});
    LayoutProp out;
    const json* kind = member(p, "kind");
    // A missing kind, or one that is no string, matches neither name and ends in the last branch,
    // whose message describes what was really there.
    const std::string k = kind && kind->is_string() ? kind->get<std::string>() : "";
    if (k == "breakable") {
      out.kind = PropKind::Breakable;
    } else if (k == "explosive") {
      out.kind = PropKind::Explosive;
    } else {
      fail(join(path, "kind"), "\"breakable\" or \"explosive\"", kind);
    }
    out.position = placeOnFloor(p, path, floor);
    out.facing = facing(p, path);
    const json& pieces = array(p, "pieces", path);
    // Nothing to draw, to break or to scatter.
    if (pieces.empty() || pieces.size() > kMaxPropPieces)
      fail(join(path, "pieces"), "from 1 to " + std::to_string(kMaxPropPieces) + " pieces", &pieces);
    // Centre and size are limited separately, so a piece's far side can reach one and a half times
    // kMaxPieceExtent from the origin its centre is measured from.
    const Range extent{-kMaxPieceExtent, kMaxPieceExtent};
    const Range pieceSize{0, kMaxPieceExtent, true};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string at = index(join(path, "pieces"), i);
      if (!pieces[i].is_object()) fail(at, "an object", &pieces[i]);
      warnUnknown(pieces[i], at, {"center", "size"});
      out.pieces.push_back({vec3(pieces[i], "center", at, extent), vec3(pieces[i], "size", at, pieceSize)});
    }
    out.coins = member(p, "coins") ? integer(p, "coins", path, 0, kMaxPropCoins) : 0;
    return out;
  }

  std::vector<LayoutProp> props(const json& doc, Vec2 floor) {
    std::vector<LayoutProp> out;
    const json* v = optionalArray(doc, "props", "");
    for (std::size_t i = 0; v && i < v->size(); ++i) out.push_back(prop((*v)[i], index("props", i), floor));
    return out;
  }

  std::vector<LayoutCoin> coins(const json& doc, Vec2 floor) {
    std::vector<LayoutCoin> out;
    const json* v = optionalArray(doc, "coins", "");
    for (std::size_t i = 0; v && i < v->size(); ++i) {
      const json& c = (*v)[i];
      const std::string path = index("coins", i);
      if (!c.is_object()) fail(path, "an object", &c);
      warnUnknown(c, path, {"position"});
      out.push_back({placeOnFloor(c, path, floor)});
    }
    return out;
  }

  LayoutLevelInfo levelInfo(const json& doc) {
    LayoutLevelInfo out;
    const json* v = member(doc, "levelInfo");
    // Without the object the struct's own initial values stand, and the defaults passed to flag()
    // below are not used. A default changed in one place has to be changed in the other as well.
    if (!v || v->is_null()) return out;
    if (!v->is_object()) fail("levelInfo", "an object or null", v);
    warnUnknown(*v, "levelInfo", {"isBooster1", "isBooster2", "isBooster3", "isBonus", "c"});
    out.isBooster1 = flag(*v, "isBooster1", "levelInfo", true);
    out.isBooster2 = flag(*v, "isBooster2", "levelInfo", true);
    out.isBooster3 = flag(*v, "isBooster3", "levelInfo", true);
    out.isBonus = flag(*v, "isBonus", "levelInfo", false);
    if (member(*v, "c")) out.c = integer(*v, "c", "levelInfo", 0, kMaxBonusSeconds);
    return out;
  }

  LevelLayout layout(const json& doc, int n) {
    if (!doc.is_object()) fail("(document)", "a JSON object", &doc);
    const json* format = member(doc, "format");
    // Checked before the other fields, so a file in another format is told so instead of failing
    // on some field that differs.
    if (!format || !format->is_number_integer() || format->get<std::int64_t>() != kLevelFormat)
      fail("format", std::to_string(kLevelFormat) + " (the layout format this build reads)", format);
    warnUnknown(doc, "", {"format", "level", "position", "floor", "walls", "opponents", "monsters", "boss",
                          "pets", "teleports", "props", "coins", "levelInfo"});

    LevelLayout out;
    const json* level = member(doc, "level");
    // A file copied to another level's name without changing this number is refused here.
    if (!level || !level->is_number_integer() || level->get<std::int64_t>() != n)
      fail("level", std::to_string(n) + " (the number in the file's name)", level);
    out.level = n;
    out.position = vec3(doc, "position", "", kCoordinate);

    const json& floor = object(doc, "floor", "");
    warnUnknown(floor, "floor", {"size"});
    // Read before anything that is placed on the floor, because those readers check their points
    // against out.floorSize.
    auto floorSize = numbers(floor, "size", "floor", 2, kSize);
    out.floorSize = {floorSize[0], floorSize[1]};

    const json& walls = array(doc, "walls", "");
    if (walls.size() > kMaxLayoutWalls) fail("walls", "at most " + std::to_string(kMaxLayoutWalls) + " walls", &walls);
    for (std::size_t i = 0; i < walls.size(); ++i) out.walls.push_back(wall(walls[i], index("walls", i)));

    const json& opponents = array(doc, "opponents", "");
    if (opponents.size() > kMaxLayoutOpponents)
      fail("opponents", "at most " + std::to_string(kMaxLayoutOpponents) + " opponents", &opponents);
    for (std::size_t i = 0; i < opponents.size(); ++i)
      out.opponents.push_back(rival(opponents[i], index("opponents", i), out.floorSize));
    out.monsters = monsters(doc, out.floorSize);
    out.boss = boss(doc, out.floorSize);
    // Has to follow the opponents, whose number limits both how many pets there may be and which
    // rivals they can name.
    out.pets = pets(doc, out.opponents.size());
    // The container's children are the level's opponents, rivals, monsters and
    // the boss: with none the first frame would declare the level won.
    if (out.opponents.empty() && out.monsters.empty() && !out.boss)
      fail("opponents", "at least one opponent (or a monster or a boss)", &opponents);
    out.teleports = teleports(doc, out.floorSize);
    out.props = props(doc, out.floorSize);
    out.coins = coins(doc, out.floorSize);
    out.levelInfo = levelInfo(doc);
    return out;
  }

 private:
  std::string file_;
  std::vector<std::string>& warnings_;
};

}  // namespace

// buildLevel names the level's root object with the same names::layout, so a change there renames
// the files looked for as well as the root.
std::filesystem::path levelLayoutPath(const std::filesystem::path& levelsDir, int n) {
  return levelsDir / (names::layout(n) + ".json");
}

LevelLoadResult parseLevelLayout(const std::string& text, const std::string& file, int n) {
  LevelLoadResult result;
  // Tested before parsing, for callers that pass text directly; loadLevelLayout has already
  // applied the same limit to a file.
  if (text.size() > kMaxLayoutBytes) {
    result.error = file + ": expected a layout of at most " + std::to_string(kMaxLayoutBytes) + " bytes, got " +
                   std::to_string(text.size());
    return result;
  }
  json doc;
  // Declared outside the try so that it outlives the throw: its open frames still show where the
  // parser stopped when the handlers call at().
  FieldTracker where;
  auto at = [&] { return where.path().empty() ? std::string() : where.path() + ": "; };
  // parse_error and out_of_range derive from json::exception, so their handlers must stay ahead of
  // the general one or they would never run.
  try {
    doc = json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
      return where.see(depth, event, parsed);
    });
  } catch (const TooDeep&) {
    result.error = file + ": " + at() + "expected at most " + std::to_string(kMaxLayoutDepth) +
                   " levels of nesting, got deeper";
    return result;
  } catch (const json::parse_error& e) {
    result.error = file + ": " + at() + "not valid JSON (at byte " + std::to_string(e.byte) + "): expected a JSON object";
    return result;
  } catch (const json::out_of_range&) {
    // The parser's only range fault: a number no double holds.
    result.error = file + ": " + at() + "expected a number from -1e308 to 1e308, got one beyond";
    return result;
  } catch (const json::exception& e) {
    result.error = file + ": " + at() + "unreadable: " + e.what();
    return result;
  }
  // Holds a reference to result.warnings and writes straight into it, so `result` has to outlive
  // the reader.
  Reader reader(file, result.warnings);
  try {
    // Assigned only once the whole document has passed; a fault throws before that, so no
    // half-read layout gets out.
    result.layout = reader.layout(doc, n);
  } catch (const LayoutFault& f) {
    result.error = file + ": " + f.field + ": expected " + f.expected + ", got " + f.got;
    // An error stands alone: the warnings gathered before the fault are dropped with the rest.
    result.warnings.clear();
  } catch (const json::exception& e) {
    // Every read is checked first; reaching here is our slip, but bad input must still get a message.
    result.error = file + ": unreadable: " + e.what();
    result.layout.reset();
    result.warnings.clear();
  }
  return result;
}

LevelLoadResult loadLevelLayout(const std::filesystem::path& levelsDir, int n) {
  std::filesystem::path path = levelLayoutPath(levelsDir, n);
  // Binary mode keeps the bytes as they are on disk, so the size limit and the byte position in a
  // parse error refer to the file itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LevelLoadResult result;
    result.error = path.string() + ": missing or unreadable: expected the layout of level " + std::to_string(n);
    return result;
  }
  // Read in pieces, stopping one byte past the limit, so a huge file is refused
  // without reading it all and a real layout of a few KB costs no more than it.
  std::string text;
  char piece[4096];
  while (text.size() <= kMaxLayoutBytes && in) {
    // The loop's condition keeps the size at or below the limit, so this subtraction gives at
    // least 1 and can't wrap. With a limit of 10000 the reads ask for 4096, 4096 and 1809 bytes
    // and end at 10001, just enough to show that the file is too long.
    const std::size_t want = std::min(sizeof piece, kMaxLayoutBytes + 1 - text.size());
    in.read(piece, static_cast<std::streamsize>(want));
    // The last read usually comes up short and sets the stream's fail state, which ends the loop;
    // gcount() says how many bytes of the piece are really from the file.
    text.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() > kMaxLayoutBytes) {
    LevelLoadResult result;
    result.error = path.string() + ": expected a layout of at most " + std::to_string(kMaxLayoutBytes) +
                   " bytes, got more";
    return result;
  }
  // An empty file gets this far and is reported by the parser as invalid JSON. The full path is
  // passed as the name that starts each message.
  return parseLevelLayout(text, path.string(), n);
}

}  // namespace bf
