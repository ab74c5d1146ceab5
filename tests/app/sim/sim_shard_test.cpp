// Shards of a simulator run: the split covers every player once, shard names
// are read strictly, and a shard's file gives back every figure bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "app/sim/sim_shard.h"
#include "support/brawlfield_process.h"

namespace bf::sim {
namespace {

TEST(ShardSplit, TheShardsOfARunAreDisjointAscendingAndCoverIt) {
  // The pairs are players and shards. They include even cuts (8 in 4), uneven ones (7 in 3) and
  // more shards than players (3 in 5), where two shards stay empty.
  const std::vector<std::pair<int, int>> runs = {{1, 1}, {7, 1}, {7, 3}, {8, 4}, {3, 5}, {24, 4}, {1000, 7}};
  for (const auto& [players, count] : runs) {
    // Counts how many shards claim each player. At the end 0 would mean a gap and 2 an overlap, so
    // one tally proves both that the shards cover the run and that they are disjoint.
    std::vector<int> seen(static_cast<std::size_t>(players), 0);
    for (int k = 1; k <= count; ++k) {
      const std::vector<int> mine = playersOfShard(players, {k, count});
      EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end())) << players << " in " << count;
      // Shares differ by one player at most.
      EXPECT_LE(static_cast<int>(mine.size()), players / count + 1) << players << " in " << count;
      // With the bound above, 7 players in 3 shards must give shares of 2 or 3. For 8 in 4 the
      // bounds alone would allow 3, but then the shares would add up to more than 8 and the tally
      // would fail.
      EXPECT_GE(static_cast<int>(mine.size()), players / count) << players << " in " << count;
      for (int p : mine) {
        // Asserted, not just expected, because p is the index into seen on the next lines.
        ASSERT_GE(p, 0);
        ASSERT_LT(p, players);
        ++seen[static_cast<std::size_t>(p)];
      }
    }
    for (int p = 0; p < players; ++p) EXPECT_EQ(seen[static_cast<std::size_t>(p)], 1) << "player " << p << " of " << players << " in " << count;
  }
  // Players are dealt out in turn, not in blocks: shard K of N starts at player K - 1 and takes
  // every Nth after it, here 1, 5 and 9. Players count from 0, shards from 1.
  EXPECT_EQ(playersOfShard(10, {2, 4}), (std::vector<int>{1, 5, 9}));
  EXPECT_TRUE(playersOfShard(3, {5, 5}).empty());
}

TEST(ShardSplit, ShardNamesAreReadStrictly) {
  struct Good {
    const char* text;
    Shard shard;
  };
  for (const Good& g : std::vector<Good>{{"1/1", {1, 1}}, {"2/4", {2, 4}}, {"4/4", {4, 4}}, {"10000/10000", {10000, 10000}}}) {
    const auto s = parseShard(g.text);
    ASSERT_TRUE(s) << g.text;
    EXPECT_EQ(*s, g.shard) << g.text;
    // The name printed for a shard must read back as the same text, so messages and headers can be
    // fed to parseShard again.
    EXPECT_EQ(shardName(*s), g.text);
  }
  struct Bad {
    const char* text;
    const char* why;
  };
  // Text of the right form but out of range gets a message about the range; text of the wrong form
  // gets the K/N message. A count too large for an int, as in the last case, falls in the second
  // group.
  const std::vector<Bad> bad = {
      {"0/4", "wants a shard from 1 to 4 (got '0/4')"},
      {"5/4", "wants a shard from 1 to 4 (got '5/4')"},
      {"1/0", "wants from 1 to 10000 shards (got '1/0')"},
      {"1/10001", "wants from 1 to 10000 shards (got '1/10001')"},
      {"2", "wants K/N, shard K of N, e.g. 2/4 (got '2')"},
      {"2/", "wants K/N"},
      {"/4", "wants K/N"},
      {"a/b", "wants K/N"},
      {"-1/4", "wants K/N"},
      {"+1/4", "wants K/N"},
      {" 1/4", "wants K/N"},
      {"1/4x", "wants K/N"},
      {"1//4", "wants K/N"},
      {"1/99999999999", "wants K/N"},
  };
  for (const Bad& b : bad) {
    std::string why;
    EXPECT_FALSE(parseShard(b.text, &why)) << b.text;
    // Only the start of the message is compared, so the shorter entries check which complaint is
    // made and not its full wording.
    EXPECT_EQ(why.rfind(b.why, 0), 0u) << b.text << ": " << why;
  }
}

// A player with every figure set, to awkward values: a sum of tenths, all 17
// digits of a double, the extremes of the counters, text that JSON escapes.
PlayerResult everyFigure(int salt) {
  // The salt changes only the first level's attempts and the frame count, enough to tell the
  // records of several players apart.
  PlayerResult r;
  // Level 2 keeps its default values: a level that was not played, between two that were, must
  // keep its place in the file.
  r.levels.resize(3);
  // 0.1 + 0.2 is 0.30000000000000004 as a double, so a writer that rounds to fewer digits would
  // give back 0.3 and be caught.
  r.levels[0] = {3 + salt, 1, 0.1 + 0.2, 5, 2, 4};
  r.levels[0].coinsEarned = 600;
  r.levels[0].coinsSpent = -7;
  r.levels[0].wonPlaySeconds = {0.1 + 0.2};
  r.levels[2] = {1, 1, 23.456789012345678, 9, 0, 1};
  // This value has no exact double, so a reader that passed whole numbers through floating point
  // would change it.
  r.levels[2].coinsEarned = std::numeric_limits<long long>::max();
  r.levels[2].coinsSpent = std::numeric_limits<long long>::min();
  r.levels[2].wonPlaySeconds = {23.456789012345678};
  r.levelsWon = 2;
  // The salt is subtracted because adding it to the maximum would wrap round to a small number.
  r.frames = std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(salt);
  r.simulatedSeconds = 1.0 / 3.0;
  r.launchFrames = 630;
  r.launchSeconds = 10.516666666666667;
  // The file holds one record a line, so the line break in this text has to be escaped or it would
  // split the record in two.
  r.unfinished = "no win in \"50\" attempts\n\t\xc3\xa9";
  r.stuckLevel = 3;
  r.offFloorFrames = 12;
  r.firstOffFloor = "Enemy (3) at {1.5, -0.25}";
  return r;
}

// The tests below lean on these three players: shard 2/2 holds just player 1, and shard 1/1 fills
// a file of five lines.
SimOptions smallRun(std::uint64_t seed = 7) {
  SimOptions o;
  o.players = 3;
  o.levels = 2;
  o.seed = seed;
  return o;
}

std::string text(const std::filesystem::path& p) {
  std::ostringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

TEST(ShardFile, EveryFigureComesBackBitForBit) {
  test::TempDir dir;
  const auto path = dir.path / "shard-2.jsonl";
  const SimOptions o = smallRun();
  const std::vector<int> players = playersOfShard(o.players, {2, 2});
  ASSERT_EQ(players, (std::vector<int>{1}));
  {
    // The writer lives in its own block, so it is finished and destroyed before the side file is
    // looked for and the shard is read.
    ShardWriter w(path, o, {2, 2});
    w.finish(players, {everyFigure(0)}, 1.25, 3);
  }
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
  const ShardFile f = readShardFile(path);
  EXPECT_EQ(f.shard, (Shard{2, 2}));
  EXPECT_EQ(f.players, players);
  EXPECT_EQ(f.options.players, 3);
  EXPECT_EQ(f.options.levels, 2);
  EXPECT_EQ(f.run, runIdentity(o));
  EXPECT_EQ(f.wallSeconds, 1.25);
  EXPECT_EQ(f.threads, 3);
  ASSERT_EQ(f.results.size(), 1u);
  const PlayerResult& back = f.results[0];
  const PlayerResult want = everyFigure(0);
  // The record carries every field (its writer binds them all), so equal records are equal results.
  EXPECT_EQ(playerRecord(1, back), playerRecord(1, want));
  // Equal records prove little if playerRecord itself dropped a field, so the figures most easily
  // damaged are also compared directly. EXPECT_EQ on doubles is exact, where EXPECT_DOUBLE_EQ
  // would forgive the last few bits.
  ASSERT_EQ(back.levels.size(), 3u);
  EXPECT_EQ(back.levels[0].playSeconds, want.levels[0].playSeconds);
  EXPECT_EQ(back.levels[2].playSeconds, want.levels[2].playSeconds);
  EXPECT_EQ(back.levels[2].coinsSpent, std::numeric_limits<long long>::min());
  EXPECT_EQ(back.frames, want.frames);
  EXPECT_EQ(back.simulatedSeconds, want.simulatedSeconds);
  EXPECT_EQ(back.unfinished, want.unfinished);
  EXPECT_EQ(back.levels[1].attempts, 0);
}

TEST(ShardFile, RunsThatDifferInAnythingTheFiguresDependOnHaveOtherIdentities) {
  const nlohmann::ordered_json base = runIdentity(smallRun());
  EXPECT_EQ(runIdentity(smallRun()), base) << "the identity is a function of the options";
  EXPECT_GE(base["build"].get<std::string>().size(), 16u) << base.dump();
  EXPECT_EQ(base["data"].get<std::string>().size(), 16u) << base.dump();
  std::vector<std::pair<const char*, SimOptions>> others;
  // Each entry starts from a fresh smallRun and changes one option, so a match with the base
  // points to the very option the identity leaves out.
  auto other = [&](const char* what, auto change) {
    SimOptions o = smallRun();
    change(o);
    others.emplace_back(what, o);
  };
  other("seed", [](SimOptions& o) { o.seed = 8; });
  other("players", [](SimOptions& o) { o.players = 4; });
  other("levels", [](SimOptions& o) { o.levels = 3; });
  other("first level", [](SimOptions& o) { o.firstLevel = 2; });
  other("bot", [](SimOptions& o) { o.bot.steering = bot::Steering::Cautious; });
  // Flipped instead of set, so the option differs from the base whatever its default is.
  other("revives", [](SimOptions& o) { o.bot.takeRevives = !o.bot.takeRevives; });
  other("role offers", [](SimOptions& o) { o.bot.takeRoleOffers = !o.bot.takeRoleOffers; });
  other("reward videos", [](SimOptions& o) { o.bot.takeRewardVideos = !o.bot.takeRewardVideos; });
  other("attempt cap", [](SimOptions& o) { o.attemptCap = 5; });
  other("attempt seconds", [](SimOptions& o) { o.attemptSeconds = 60; });
  for (const auto& [what, o] : others) EXPECT_NE(runIdentity(o), base) << what;
  // Neither the threads nor where the records go change the figures.
  SimOptions same = smallRun();
  same.threads = 9;
  same.out = "elsewhere.jsonl";
  same.shard = 2;
  same.shards = 3;
  EXPECT_EQ(runIdentity(same), base);
}

TEST(ShardFile, APathThatCannotBeWrittenIsRefusedBeforeTheWork) {
  test::TempDir dir;
  const auto path = dir.path / "no-such-folder" / "shard.jsonl";
  try {
    // The constructor alone must throw; finish is not called, so a bad path costs no played
    // levels.
    ShardWriter w(path, smallRun(), {1, 1});
    FAIL() << "opened " << path;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": cannot be written", 0), 0u) << e.what();
  }
}

TEST(ShardFile, AWriterThatNeverFinishesLeavesTheOldFileAndNoSideFile) {
  test::TempDir dir;
  const auto path = dir.path / "shard.jsonl";
  std::ofstream(path) << "yesterday's shard\n";
  { ShardWriter w(path, smallRun(), {1, 1}); }
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
  EXPECT_EQ(text(path), "yesterday's shard\n") << "an unfinished shard leaves the old file alone";
}

// A good shard of three players, then the same file broken in one way each:
// every break is refused with a message that starts with the file's name and
// says what is wrong.
TEST(ShardFile, ABrokenFileIsRefusedNamingItAndTheFault) {
  test::TempDir dir;
  const SimOptions o = smallRun();
  const auto good = dir.path / "good.jsonl";
  {
    ShardWriter w(good, o, {1, 1});
    w.finish({0, 1, 2}, {everyFigure(0), everyFigure(1), everyFigure(2)}, 2.0, 1);
  }
  // The unbroken file must read cleanly first, or the refusals below could come from something
  // other than the break.
  ASSERT_NO_THROW(readShardFile(good));
  std::vector<std::string> lines;
  {
    std::istringstream in(text(good));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Asserted because the cases index up to lines[4].
  ASSERT_EQ(lines.size(), 5u) << "a header, three players, the closing line";
  auto joined = [](const std::vector<std::string>& ls) {
    std::string s;
    for (const auto& l : ls) s += l + "\n";
    return s;
  };
  auto without = [&](std::size_t i) {
    std::vector<std::string> ls = lines;
    ls.erase(ls.begin() + static_cast<long>(i));
    return joined(ls);
  };
  // Changes the first match in one line. Text that is not found fails the test here, since the
  // case would otherwise try an unbroken file and blame the reader.
  auto replaced = [&](std::size_t i, const std::string& from, const std::string& to) {
    std::vector<std::string> ls = lines;
    const std::size_t at = ls[i].find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << ls[i];
    if (at != std::string::npos) ls[i].replace(at, from.size(), to);
    return joined(ls);
  };
  const std::string whole = joined(lines);
  struct Broken {
    const char* name;
    std::string content;
    const char* says;
  };
  const std::vector<Broken> cases = {
      {"empty", "", "empty: not a shard file"},
      {"the simulator's report", "{\"levels\":[],\"stuck\":[]}\n", "not a shard file"},
      {"not text", std::string("\x7f" "ELF\x02\x01", 6), "not a shard file"},
      {"cut after a record", without(4), "cut short: it ends after 3 of the 3 players of shard 1/1, with no closing line"},
      {"cut after the header", joined({lines[0]}), "cut short: it ends after 0 of the 3 players"},
      {"cut inside a record", whole.substr(0, whole.size() - lines[4].size() - lines[3].size() / 2 - 2),
       "line 4: not JSON: the file is cut short or damaged"},
      {"a player left out", without(2), "line 3: player 2 is not the next of shard 1/1 (that is player 1)"},
      {"a player twice", joined({lines[0], lines[1], lines[1], lines[2], lines[3], lines[4]}),
       "line 3: player 0 is not the next of shard 1/1 (that is player 1)"},
      {"the closing line too early", joined({lines[0], lines[1], lines[4]}),
       "line 3: closes a shard of 3 players after 1 records"},
      {"more after the end", whole + lines[3] + "\n", "line 6: more after the closing line"},
      {"a newer format", replaced(0, "\"brawlfield_sim_shard\":1", "\"brawlfield_sim_shard\":2"),
       "a shard of format 2; this brawlfield reads format 1"},
      {"a shard past its count", replaced(0, "\"shard\":\"1/1\"", "\"shard\":\"2/1\""),
       "line 1: 'shard' wants a shard from 1 to 1 (got '2/1')"},
      {"no players", replaced(0, "\"players\":3", "\"players\":0"), "line 1: 'run' 'players' wants a whole number from 1"},
      {"a run past what it holds", replaced(0, "\"players\":3", "\"players\":2147483647"),
       "line 5: closes a shard of 3 players after 3 records; shard 1/1 of a run of 2147483647 has 2147483647"},
      {"a negative count", replaced(1, "\"attempts\":3", "\"attempts\":-3"),
       "line 2: level 1 'attempts' wants a whole number from 0 to 2147483647 (got -3)"},
      {"a fraction for a count", replaced(1, "\"wins\":1", "\"wins\":1.5"), "line 2: level 1 'wins' wants a whole number"},
      {"text for seconds", replaced(2, "\"simulated_seconds\":0.3333333333333333", "\"simulated_seconds\":\"1\""),
       "line 3: 'simulated_seconds' wants a number of seconds"},
      {"a field it does not know", replaced(3, "\"levels_won\":", "\"level_won\":"), "line 4: has an unknown field 'level_won'"},
      {"a field left out", replaced(3, "\"stuck_level\":3,", ""), "line 4: has no 'stuck_level'"},
  };
  for (const Broken& c : cases) {
    const auto path = dir.path / "broken.jsonl";
    // Truncation clears the case before, and the temporary stream closes at the semicolon, so the
    // reader sees exactly this content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
    try {
      readShardFile(path);
      ADD_FAILURE() << c.name << ": read as whole";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(path.string() + ": ", 0), 0u) << c.name << ": " << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
    }
  }
  // A path with no file and a path that is a folder must fail in the same form as a damaged file,
  // the path coming first.
  for (const auto& path : {dir.path / "missing.jsonl", dir.path}) {
    try {
      readShardFile(path);
      ADD_FAILURE() << path << " read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace bf::sim
