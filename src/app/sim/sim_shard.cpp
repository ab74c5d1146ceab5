/*
 * Writes one shard of a run to a text file and reads such files back with strict checks. A file is
 * a header line with the format, the shard and the run's identity, then one JSON record per
 * player, then a closing line with the count, wall time and threads. ShardWriter fills a side file
 * and renames it once all is written, while readShardFile accepts only the players of that shard,
 * in order, followed by the closing line. The record builders and the readers name the same keys,
 * so a change to one side needs the same change on the other.
 */
#include "app/sim/sim_shard.h"

#include <link.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace bf::sim {

namespace {

using Json = nlohmann::ordered_json;

// Written into each header and matched exactly on reading, so raising it makes the reader turn
// away files that carry the older number.
constexpr int kFormat = 1;
// Far past any real shard (a record is a few hundred bytes a level); a file
// past these is not one, and is refused before it is read whole.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;
// Checked on each line after the header, before it is parsed, so an overlong line never reaches
// the JSON parser.
constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxLevels = 2000;  // first level and levels are 1,000 at most
constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

std::runtime_error fault(const std::filesystem::path& path, const std::string& what) {
  return std::runtime_error(path.string() + ": " + what);
}

// Takes the running hash as its start and returns the new one, so names and file contents can be
// chained through several calls. The first call passes kFnvBasis.
std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}
constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ULL;

std::string hex(const unsigned char* p, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Takes the highest byte first (a shift of 56, then 48, down to 0), so the text reads as the
// number does and always has 16 digits, leading zeros included.
std::string hex64(std::uint64_t v) {
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (56 - 8 * i));
  return hex(b, 8);
}

// The linker's build id of this executable: two builds of other code give two ids.
int findBuildId(dl_phdr_info* info, std::size_t, void* out) {
  // The first object is the executable itself.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // Program headers hold addresses relative to where the object was loaded, so the load address
    // is added to reach the notes in memory.
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const unsigned char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      // Copied out rather than read through a cast pointer, so the header's alignment in memory
      // does not matter.
      std::memcpy(&note, p, sizeof note);
      const unsigned char* name = p + sizeof note;
      // Name and descriptor are each padded to a multiple of 4 bytes, which the stored sizes leave
      // out: a size of 5 takes up 8. The name's size of 4 tested below counts its closing zero
      // byte.
      const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          desc + note.n_descsz <= end) {
        *static_cast<std::string*>(out) = hex(desc, note.n_descsz);
        // A nonzero return stops dl_iterate_phdr.
        return 1;
      }
      p = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  // Stops after the first object even when it has no id, so a shared library's id is never taken
  // for the executable's. The text stays empty and buildFingerprint falls back to hashing the
  // executable.
  return 1;
}

std::uint64_t hashFile(std::uint64_t h, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The last read usually fills only some of the buffer and reports failure; the gcount test in
  // the loop still hashes those bytes, and the next read gives 0 and ends it.
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) h = fnv1a(h, buf, static_cast<std::size_t>(in.gcount()));
  return h;
}

std::string buildFingerprint() {
  std::string id;
  dl_iterate_phdr(findBuildId, &id);
  if (!id.empty()) return id;
  // Linked without a build id: the executable's bytes.
  return hex64(hashFile(kFnvBasis, "/proc/self/exe"));
}

// Every file of the game data (layouts, remote configuration), by name and content.
std::string dataFingerprint() {
  const std::filesystem::path root = BF_DATA_DIR;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  // Directory order is unspecified, and the hash depends on order, so without the sort two
  // machines with the same data could get different fingerprints.
  std::sort(files.begin(), files.end());
  std::uint64_t h = kFnvBasis;
  for (const auto& f : files) {
    // Relative to the data directory, so the same data kept in another place gives the same hash.
    const std::string name = f.lexically_relative(root).generic_string();
    // The extra byte is the string's closing zero. It separates name from content, so a file "a"
    // holding "bc" does not hash like a file "ab" holding "c".
    h = fnv1a(h, name.data(), name.size() + 1);
    h = hashFile(h, f);
  }
  return hex64(h);
}

Json tallyRecord(const LevelTally& t) {
  // Every field bound by name: a field added to the tally stops this compiling
  // until the record carries it, so a merge never drops a figure.
  const auto& [attempts, wins, playSeconds, kills, revives, adsShown, coinsEarned, coinsSpent, earnedToWin,
               spentToWin, players, playSecondsSquared, wonPlaySeconds] = t;
  return {{"attempts", attempts},         {"wins", wins},
          {"play_seconds", playSeconds},  {"kills", kills},
          {"revives", revives},           {"ads", adsShown},
          {"coins_earned", coinsEarned},  {"coins_spent", coinsSpent},
          {"earned_to_win", earnedToWin}, {"spent_to_win", spentToWin},
          {"players", players},           {"play_seconds_squared", playSecondsSquared},
          {"won_play_seconds", wonPlaySeconds}};
}

// Reads the fields of one JSON object of a shard file, each checked for its
// kind and range; a fault names the file, the line and the field.
class Fields {
 public:
  Fields(const Json& j, const std::filesystem::path& path, std::string where)
      : j_(j), path_(path), where_(std::move(where)) {
    if (!j_.is_object()) throw fail("wants a JSON object");
  }
  const Json& at(const char* key) const {
    auto it = j_.find(key);
    if (it == j_.end()) throw fail(std::string("has no '") + key + "'");
    return *it;
  }
  long long integer(const char* key, long long low, long long high) const {
    const Json& v = at(key);
    // The parser stores whole numbers of 0 or more as unsigned and negative ones as signed, hence
    // two branches. The unsigned value is compared with LLONG_MAX before the cast, since 2^63
    // would otherwise turn negative. A value written as 3.0 is a float and is refused.
    if (v.is_number_unsigned()) {
      const std::uint64_t u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(LLONG_MAX) && static_cast<long long>(u) >= low &&
          static_cast<long long>(u) <= high)
        return static_cast<long long>(u);
    } else if (v.is_number_integer()) {
      const long long n = v.get<long long>();
      if (n >= low && n <= high) return n;
    }
    throw fail(std::string("'") + key + "' wants a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + " (got " + v.dump() + ")");
  }
  int count(const char* key) const { return static_cast<int>(integer(key, 0, INT_MAX)); }
  // Covers the full unsigned 64-bit range, which integer() cannot: seeds and frame counts may lie
  // above LLONG_MAX.
  std::uint64_t bigCount(const char* key) const {
    const Json& v = at(key);
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer() && v.get<long long>() >= 0) return static_cast<std::uint64_t>(v.get<long long>());
    throw fail(std::string("'") + key + "' wants a whole number, 0 or more (got " + v.dump() + ")");
  }
  // The JSON library writes NaN and infinity as null, so a figure that was not finite when saved
  // fails here as not a number.
  double seconds(const char* key) const {
    const Json& v = at(key);
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0) return v.get<double>();
    throw fail(std::string("'") + key + "' wants a number of seconds, 0 or more (got " + v.dump() + ")");
  }
  bool flag(const char* key) const {
    const Json& v = at(key);
    if (v.is_boolean()) return v.get<bool>();
    throw fail(std::string("'") + key + "' wants true or false (got " + v.dump() + ")");
  }
  std::string text(const char* key) const {
    const Json& v = at(key);
    // The size is tested through a reference, so an oversized text is refused before it is copied.
    if (v.is_string() && v.get_ref<const std::string&>().size() <= kMaxTextBytes) return v.get<std::string>();
    throw fail(std::string("'") + key + "' wants a text of " + std::to_string(kMaxTextBytes) + " bytes at most");
  }
  // Nothing but the keys read: anything else is not what this build wrote.
  void onlyKeys(std::initializer_list<const char*> keys) const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        throw fail("has an unknown field '" + it.key() + "'");
  }
  // Returns the exception instead of throwing it, so the call sites write `throw` themselves and
  // the compiler sees that the path ends there.
  std::runtime_error fail(const std::string& what) const { return fault(path_, where_ + " " + what); }

 private:
  const Json& j_;
  const std::filesystem::path& path_;
  std::string where_;
};

LevelTally readTally(const Json& j, const std::filesystem::path& path, const std::string& where) {
  const Fields f(j, path, where);
  // Must list the same keys as tallyRecord, or files this build writes would not read back.
  f.onlyKeys({"attempts", "wins", "play_seconds", "kills", "revives", "ads", "coins_earned", "coins_spent",
              "earned_to_win", "spent_to_win", "players", "play_seconds_squared", "won_play_seconds"});
  LevelTally t;
  t.attempts = f.count("attempts");
  t.wins = f.count("wins");
  t.playSeconds = f.seconds("play_seconds");
  t.kills = f.count("kills");
  t.revives = f.count("revives");
  t.adsShown = f.count("ads");
  // Coin figures may take any long long value, negative ones included, unlike the counts above.
  t.coinsEarned = f.integer("coins_earned", LLONG_MIN, LLONG_MAX);
  t.coinsSpent = f.integer("coins_spent", LLONG_MIN, LLONG_MAX);
  t.earnedToWin = f.integer("earned_to_win", LLONG_MIN, LLONG_MAX);
  t.spentToWin = f.integer("spent_to_win", LLONG_MIN, LLONG_MAX);
  t.players = f.count("players");
  t.playSecondsSquared = f.seconds("play_seconds_squared");
  const Json& won = f.at("won_play_seconds");
  // Relies on `wins` having been read already. The list may be shorter than the wins but never
  // longer.
  if (!won.is_array() || won.size() > static_cast<std::size_t>(t.wins))
    throw f.fail("'won_play_seconds' wants a list of one play time per win at most");
  for (const Json& s : won) {
    if (!s.is_number() || !std::isfinite(s.get<double>()) || s.get<double>() < 0)
      throw f.fail("'won_play_seconds' wants numbers of seconds, 0 or more (got " + s.dump() + ")");
    t.wonPlaySeconds.push_back(s.get<double>());
  }
  return t;
}

// Takes the caller's reader for the record's line. The "player" key is allowed here but not read,
// because readShardFile has already checked it against the expected player.
PlayerResult readPlayer(const Fields& f, const std::filesystem::path& path, const std::string& where) {
  f.onlyKeys({"player", "levels", "levels_won", "frames", "simulated_seconds", "launch_frames", "launch_seconds",
              "unfinished", "stuck_level", "off_floor_frames", "first_off_floor"});
  PlayerResult r;
  const Json& levels = f.at("levels");
  if (!levels.is_array() || levels.size() > kMaxLevels)
    throw f.fail("'levels' wants a list of " + std::to_string(kMaxLevels) + " levels at most");
  for (std::size_t i = 0; i < levels.size(); ++i)
    r.levels.push_back(readTally(levels[i], path, where + " level " + std::to_string(i + 1)));
  r.levelsWon = f.count("levels_won");
  r.frames = f.bigCount("frames");
  r.simulatedSeconds = f.seconds("simulated_seconds");
  r.launchFrames = f.bigCount("launch_frames");
  r.launchSeconds = f.seconds("launch_seconds");
  r.unfinished = f.text("unfinished");
  r.stuckLevel = f.count("stuck_level");
  r.offFloorFrames = f.count("off_floor_frames");
  r.firstOffFloor = f.text("first_off_floor");
  return r;
}

bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // The file is opened in binary mode, so a carriage return from a line ending converted on the
  // way is still there and is dropped here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Replaces bytes that are not valid UTF-8 instead of throwing, so an odd text in a result cannot
// stop the shard from being written. No indent keeps each object on one line, as the line-by-line
// reader needs.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::optional<Shard> parseShard(std::string_view text, std::string* why) {
  auto number = [](std::string_view s, int& v) {
    // The number must use up its whole part of the text, so "2/4x" and "1/2/3" fail, as do an
    // empty side, a sign and a value too large for int.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && s.front() != '-' && s.front() != '+';
  };
  const std::size_t slash = text.find('/');
  Shard s;
  const bool parsed = slash != std::string_view::npos && number(text.substr(0, slash), s.index) &&
                      number(text.substr(slash + 1), s.count);
  std::string wrong;
  // The count is judged before the index, because the index's upper limit is the count: "5/4"
  // parses but is refused as out of range.
  if (!parsed)
    wrong = "wants K/N, shard K of N, e.g. 2/4";
  else if (s.count < 1 || s.count > kMaxShards)
    wrong = "wants from 1 to " + std::to_string(kMaxShards) + " shards";
  else if (s.index < 1 || s.index > s.count)
    wrong = "wants a shard from 1 to " + std::to_string(s.count);
  if (wrong.empty()) return s;
  if (why) *why = wrong + " (got '" + std::string(text) + "')";
  return std::nullopt;
}

std::string shardName(Shard s) { return std::to_string(s.index) + "/" + std::to_string(s.count); }

// Deals the players out in turn, so shards differ by one player at most. Shard 2/4 of 10 players
// gets 1, 5 and 9; shard 4/4 of 3 players gets none. readShardFile expects records in exactly this
// order.
std::vector<int> playersOfShard(int players, Shard s) {
  std::vector<int> out;
  for (int p = s.index - 1; p < players; p += s.count) out.push_back(p);
  return out;
}

// mergeShards compares this whole object, so anything that can change a player's game belongs in
// it. Threads and the shard itself stay out, since they may differ between the shards of one run.
// Each call reads the game data again for its fingerprint.
nlohmann::ordered_json runIdentity(const SimOptions& o) {
  return {{"seed", o.seed},
          {"players", o.players},
          {"levels", o.levels},
          {"first_level", o.firstLevel},
          {"bot", bot::steeringName(o.bot.steering)},
          {"revives", o.bot.takeRevives},
          {"role_offers", o.bot.takeRoleOffers},
          {"reward_videos", o.bot.takeRewardVideos},
          {"attempt_cap", o.attemptCap},
          {"attempt_seconds", o.attemptSeconds},
          {"build", buildFingerprint()},
          {"data", dataFingerprint()}};
}

nlohmann::ordered_json playerRecord(int player, const PlayerResult& r) {
  // As in tallyRecord, binding each field by name makes a field added to PlayerResult stop the
  // build here. The new key then also has to go into readPlayer.
  const auto& [levels, levelsWon, frames, simulatedSeconds, launchFrames, launchSeconds, unfinished, stuckLevel,
               offFloorFrames, firstOffFloor] = r;
  Json tallies = Json::array();
  for (const LevelTally& t : levels) tallies.push_back(tallyRecord(t));
  return {{"player", player},
          {"levels", tallies},
          {"levels_won", levelsWon},
          {"frames", frames},
          {"simulated_seconds", simulatedSeconds},
          {"launch_frames", launchFrames},
          {"launch_seconds", launchSeconds},
          {"unfinished", unfinished},
          {"stuck_level", stuckLevel},
          {"off_floor_frames", offFloorFrames},
          {"first_off_floor", firstOffFloor}};
}

ShardFile readShardFile(const std::filesystem::path& path) {
  // Status and size are checked before opening, so a directory, an absent file or an oversized one
  // gets its own message.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw fault(path, "no such file");
  if (!std::filesystem::is_regular_file(status)) throw fault(path, "not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw fault(path, "cannot read: " + ec.message());
  if (size > kMaxFileBytes)
    throw fault(path, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB: not a shard file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fault(path, std::string("cannot read: ") + std::strerror(errno));

  ShardFile f;
  f.path = path;
  std::string line;
  int lineNo = 1;
  const std::string notAShard = "not a shard file of `brawlfield sim --shard` (its first line is no shard header)";
  if (!readLine(in, line)) throw fault(path, "empty: " + notAShard);
  // Parsing without exceptions marks bad input as discarded, so any unrelated file gets the same
  // plain message rather than a parser error.
  Json header = Json::parse(line, nullptr, false);
  if (header.is_discarded() || !header.is_object() || !header.contains("brawlfield_sim_shard"))
    throw fault(path, notAShard);
  {
    const Fields h(header, path, "line 1:");
    const long long format = h.integer("brawlfield_sim_shard", 0, INT_MAX);
    // Tested before the key check, so a file of another format is reported as that and not as
    // having unknown fields.
    if (format != kFormat)
      throw fault(path, "a shard of format " + std::to_string(format) + "; this brawlfield reads format " +
                            std::to_string(kFormat));
    h.onlyKeys({"brawlfield_sim_shard", "shard", "run"});
    std::string why;
    const std::optional<Shard> shard = parseShard(h.text("shard"), &why);
    if (!shard) throw h.fail("'shard' " + why);
    f.shard = *shard;
    // Kept whole for mergeShards to compare, and assigned before the reader below, which refers to
    // this copy. Keys that are not read here, such as the build and data fingerprints, matter only
    // in that comparison.
    f.run = h.at("run");
    const Fields run(f.run, path, "line 1: 'run'");
    f.options.players = static_cast<int>(run.integer("players", 1, INT_MAX));
    f.options.levels = static_cast<int>(run.integer("levels", 1, 1000));
    f.options.firstLevel = static_cast<int>(run.integer("first_level", 1, 1000));
    // The rest of the run's options, for a report made from the merge.
    f.options.seed = run.bigCount("seed");
    const std::optional<bot::Steering> steering = bot::steeringFromName(run.text("bot"));
    if (!steering) throw run.fail("'bot' names no bot (" + run.at("bot").dump() + ")");
    f.options.bot.steering = *steering;
    f.options.bot.takeRevives = run.flag("revives");
    f.options.bot.takeRoleOffers = run.flag("role_offers");
    f.options.bot.takeRewardVideos = run.flag("reward_videos");
    f.options.attemptCap = static_cast<int>(run.integer("attempt_cap", 1, INT_MAX));
    f.options.attemptSeconds = run.seconds("attempt_seconds");
  }

  // Counted rather than listed: a header may claim any number of players, and
  // only the records that are there take memory.
  const long long first = f.shard.index - 1, step = f.shard.count;
  // Rounds up the number of steps left from the shard's first player: shard 2/4 of 10 has (10 - 1
  // + 3) / 4 = 3 players. A shard whose first player lies past the end has 0, and its file is just
  // a header and a closing line.
  const std::size_t expected =
      f.options.players > first ? static_cast<std::size_t>((f.options.players - first + step - 1) / step) : 0;
  bool closed = false;
  while (readLine(in, line)) {
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ":";
    // The closing line must be the last one; even a blank line after it is refused.
    if (closed) throw fault(path, where + " more after the closing line");
    if (line.size() > kMaxLineBytes)
      throw fault(path, where + " longer than " + std::to_string(kMaxLineBytes >> 20) + " MB");
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) throw fault(path, where + " not JSON: the file is cut short or damaged");
    const Fields fields(j, path, where);
    if (j.contains("end")) {
      const Fields end(fields.at("end"), path, where + " 'end'");
      end.onlyKeys({"players", "wall_seconds", "threads"});
      const int players = end.count("players");
      // Two checks in one: the closing line must agree with the records read, and those with the
      // number the header implies.
      if (players != static_cast<int>(f.players.size()) || f.players.size() != expected)
        throw fault(path, where + " closes a shard of " + std::to_string(players) + " players after " +
                              std::to_string(f.players.size()) + " records; shard " + shardName(f.shard) +
                              " of a run of " + std::to_string(f.options.players) + " has " +
                              std::to_string(expected));
      f.wallSeconds = end.seconds("wall_seconds");
      f.threads = static_cast<int>(end.integer("threads", 1, 1024));
      closed = true;
      continue;
    }
    const int player = static_cast<int>(fields.integer("player", 0, INT_MAX));
    const std::size_t next = f.players.size();
    // The one player allowed at this place: for shard 2/4 after two records, 1 + 4 * 2 = 9. This
    // rules out gaps, repeats and a wrong order, and with the test against `expected` keeps the
    // index below the run's player count, which mergeShards relies on when it indexes by player.
    const long long want = first + step * static_cast<long long>(next);
    if (next >= expected || want != player)
      throw fault(path, where + " player " + std::to_string(player) + " is not the next of shard " +
                            shardName(f.shard) +
                            (next < expected ? " (that is player " + std::to_string(want) + ")"
                                             : " (it has " + std::to_string(expected) + " players)"));
    // Results and players grow together, so equal positions belong to the same player.
    f.results.push_back(readPlayer(fields, path, where));
    f.players.push_back(player);
  }
  // The loop ends on a read error as well as at the end of the file, and an error should not be
  // reported as a short file.
  if (in.bad()) throw fault(path, std::string("cannot read: ") + std::strerror(errno));
  if (!closed)
    throw fault(path, "cut short: it ends after " + std::to_string(f.players.size()) + " of the " +
                          std::to_string(expected) + " players of shard " + shardName(f.shard) +
                          ", with no closing line");
  return f;
}

// The side file's name is built from the member, as the parameter has already been moved from, so
// path_ must be declared before part_. Opening it here shows an unwritable place at construction,
// and the run's identity is fixed at this point too.
ShardWriter::ShardWriter(std::filesystem::path path, const SimOptions& options, Shard shard)
    : path_(std::move(path)), part_(path_.string() + ".part") {
  if (path_.empty()) throw std::runtime_error("--out wants a file name");
  file_.open(part_, std::ios::binary | std::ios::trunc);
  if (!file_) throw fault(path_, std::string("cannot be written: ") + std::strerror(errno));
  header_ = {{"brawlfield_sim_shard", kFormat}, {"shard", shardName(shard)}, {"run", runIdentity(options)}};
}

// Without a completed finish(), the side file is removed and the final name is left as it was.
// This also covers a finish() that threw. The error code form of remove keeps a failure from
// throwing out of the destructor.
ShardWriter::~ShardWriter() {
  if (finished_) return;
  file_.close();
  std::error_code ec;
  std::filesystem::remove(part_, ec);
}

// Players must come in the order of playersOfShard, or the file will not read back.
void ShardWriter::finish(const std::vector<int>& players, const std::vector<PlayerResult>& results,
                         double wallSeconds, int threads) {
  assert(players.size() == results.size() && "one result per player");
  file_ << dump(header_) << '\n';
  for (std::size_t i = 0; i < players.size(); ++i) file_ << dump(playerRecord(players[i], results[i])) << '\n';
  const Json end = {{"end", {{"players", players.size()}, {"wall_seconds", wallSeconds}, {"threads", threads}}}};
  file_ << dump(end) << '\n';
  // Flushing before the test brings out write errors, such as a full disk, that would otherwise
  // stay hidden in the buffer until after the check.
  file_.flush();
  if (!file_) throw fault(path_, std::string("cannot be written: ") + std::strerror(errno));
  file_.close();
  std::error_code ec;
  // Renamed only after the contents were written and the file closed, so the final name never
  // shows a half-written shard. The flag is set last, so a failed rename still leaves the side
  // file for the destructor to remove.
  std::filesystem::rename(part_, path_, ec);
  if (ec) throw fault(path_, "cannot be written: " + ec.message());
  finished_ = true;
}

}  // namespace bf::sim
