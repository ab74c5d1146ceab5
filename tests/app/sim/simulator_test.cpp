// The batch simulator: the same figures for a seed on any number of threads,
// players who cannot finish reported instead of looping, nothing left in the
// temporary directory, and whole runs in which every level is won and lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game_world.h"
#include "app/sim/player_run.h"
#include "app/sim/sim_report.h"
#include "app/sim/simulator.h"
#include "content/game.h"
#include "content/level_layout.h"
#include "platform/world.h"

namespace bf::sim {
namespace {

nlohmann::json figures(const SimResult& r) {
  std::ostringstream out;
  printJson(r, out);
  nlohmann::json j = nlohmann::json::parse(out.str());
  j.erase("throughput");
  return j;
}

// Whether the layout's rivals fight: until they do, no level can end.
bool rivalsFight() {
  app::GameWorldOptions o;
  o.world.logToConsole = false;
  auto w = app::makeGameWorld(o);
  launchGame(*w, "GameScene");
  w->runFrames(3);
  return !w->componentsOfClass("EnemyMovement").empty();
}

TEST(Simulator, OneSeedGivesTheSameFiguresOnOneAndFourThreads) {
  SimOptions o;
  o.players = 4;
  o.levels = 2;
  o.seed = 5;
  o.attemptSeconds = 45;  // short: the figures, not the finish, are compared
  o.threads = 1;
  const SimResult one = runSimulation(o);
  o.threads = 4;
  const SimResult four = runSimulation(o);
  EXPECT_EQ(four.threads, 4);
  EXPECT_EQ(figures(one), figures(four));
  EXPECT_EQ(one.frames, four.frames);
  EXPECT_GT(one.frames, 0u);
  EXPECT_DOUBLE_EQ(one.simulatedSeconds, four.simulatedSeconds);
  ASSERT_FALSE(one.levels.empty());
  EXPECT_GE(one.levels[0].attempts, o.players);
}

TEST(Simulator, APlayerWhoCannotFinishIsReportedAndTheRunEnds) {
  SimOptions o;
  o.players = 2;
  o.levels = 3;
  o.attemptSeconds = 1;  // less than the bot looks at the menu
  const SimResult r = runSimulation(o);
  ASSERT_EQ(r.stuck.size(), 2u);
  for (const StuckPlayer& s : r.stuck) {
    EXPECT_EQ(s.level, 1);
    EXPECT_NE(s.reason.find("did not end"), std::string::npos) << s.reason;
  }
  std::ostringstream table;
  printTable(r, table);
  EXPECT_NE(table.str().find("stopped at level"), std::string::npos) << table.str();
  const nlohmann::json j = figures(r);
  EXPECT_EQ(j["stuck"].size(), r.stuck.size());
}

TEST(Simulator, EachPlayerPlaysInATemporaryDirectoryThatIsRemovedAfter) {
  const auto tmp = std::filesystem::temp_directory_path() /
                   ("bf-sim-test-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  std::filesystem::create_directories(tmp);
  const std::string before = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  SimOptions o;
  o.attemptSeconds = 8;
  const PlayerResult r = runPlayer(o, 0);
  if (before.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", before.c_str(), 1);
  EXPECT_GT(r.frames, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "left behind in " << tmp;
  std::filesystem::remove_all(tmp);
}

// A player launches into the loading screen; its 7.5 s of game time, and the
// first-open app-open ad that stops the game clock over it (3 s and the bot's
// reaction), are the launch; the frames and seconds of play start with the
// level scene.
TEST(Simulator, TheLoadingScreenIsCountedApartFromPlay) {
  SimOptions o;
  o.levels = 1;
  o.attemptSeconds = 8;
  const PlayerResult r = runPlayer(o, 0);
  EXPECT_GE(r.launchSeconds, 7.5 + 3.0);
  EXPECT_LT(r.launchSeconds, 7.6 + 3.0 + 1.0);
  EXPECT_NEAR(static_cast<double>(r.launchFrames), r.launchSeconds * 60, 1);
  ASSERT_FALSE(r.levels.empty());
  // Play is at least the level's own time, and its frames run at 60 a second.
  EXPECT_GE(r.simulatedSeconds, r.levels[0].playSeconds);
  EXPECT_NEAR(static_cast<double>(r.frames), r.simulatedSeconds * 60, 1);
}

TEST(Simulator, JsonHasEveryFigureOfEveryLevel) {
  SimResult r;
  r.levels.resize(2);
  r.levels[0] = {4, 3, 100.0, 6, 1, 5};
  r.levels[1] = {1, 1, 20.0, 2, 0, 1};
  r.levels[0].coinsEarned = 1200;
  r.levels[0].coinsSpent = 150;
  r.levels[0].wonPlaySeconds = {30, 10, 20};
  r.levels[1].wonPlaySeconds = {20};
  r.frames = 6000;
  r.simulatedSeconds = 100;
  r.levelsWon = 4;
  r.wallSeconds = 0.5;
  r.threads = 3;
  std::ostringstream out;
  printJson(r, out);
  const auto j = nlohmann::json::parse(out.str());
  ASSERT_EQ(j["levels"].size(), 2u);
  const auto& l = j["levels"][0];
  EXPECT_EQ(l["level"], 1);
  EXPECT_EQ(l["attempts"], 4);
  EXPECT_EQ(l["wins"], 3);
  EXPECT_DOUBLE_EQ(l["win_rate"].get<double>(), 0.75);
  EXPECT_DOUBLE_EQ(l["mean_play_time"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(l["median_won_play_time"].get<double>(), 20.0);
  EXPECT_DOUBLE_EQ(l["mean_kills"].get<double>(), 1.5);
  EXPECT_EQ(l["revives"], 1);
  EXPECT_EQ(l["ads"], 5);
  EXPECT_EQ(l["coins_earned"], 1200);
  EXPECT_EQ(l["coins_spent"], 150);
  EXPECT_EQ(j["levels"][1]["coins_earned"], 0);
  const auto& t = j["throughput"];
  EXPECT_DOUBLE_EQ(t["game_seconds_per_wall_second"].get<double>(), 200.0);
  EXPECT_DOUBLE_EQ(t["frames_per_second"].get<double>(), 12000.0);
  EXPECT_DOUBLE_EQ(t["levels_per_second"].get<double>(), 8.0);
  EXPECT_EQ(t["threads"], 3);
}

// Late levels, where grown fighters were pushed out through the walls and
// their attempts never ended: at the end of every frame each living fighter
// stands on its level's floor, and every attempt ends.
TEST(LevelTally, TheMedianWonPlayTimeIsTheMiddleWinOrTheMeanOfTheMiddleTwo) {
  struct Case {
    std::vector<double> won;
    double median;
  } cases[] = {{{}, 0}, {{7}, 7}, {{30, 10, 20}, 20}, {{4, 1, 3, 2}, 2.5}, {{5, 5, 1, 9}, 5}};
  for (const Case& c : cases) {
    LevelTally t;
    t.wonPlaySeconds = c.won;
    EXPECT_DOUBLE_EQ(t.medianWonPlaySeconds(), c.median) << c.won.size() << " wins";
  }
  // Summed tallies keep every player's win, in player order.
  LevelTally a, b;
  a.wonPlaySeconds = {3};
  b.wonPlaySeconds = {1, 2};
  a.add(b);
  EXPECT_EQ(a.wonPlaySeconds, (std::vector<double>{3, 1, 2}));
}

TEST(Simulator, LateLevelsKeepEveryFighterOnTheFloorAndEndEveryAttempt) {
  if (!rivalsFight()) GTEST_SKIP() << "waiting for the rival fighters: no level can end yet";
  SimOptions o;
  o.players = 6;
  o.levels = 8;
  o.firstLevel = 33;
  o.seed = 2;  // two of its players were stuck at levels 34 and 38 with a rival outside the walls
  o.threads = 4;
  o.attemptSeconds = 300;  // an attempt takes well under a minute
  const SimResult r = runSimulation(o);
  EXPECT_EQ(r.offFloorFrames, 0);
  for (const OffFloorPlayer& f : r.offFloor)
    ADD_FAILURE() << "player " << f.player << ": " << f.frames << " frames off the floor, the first at " << f.first;
  for (const StuckPlayer& s : r.stuck) ADD_FAILURE() << "player " << s.player << " at level " << s.level << ": " << s.reason;
  EXPECT_EQ(r.levelsWon, o.players * o.levels);
  ASSERT_EQ(r.levels.size(), static_cast<std::size_t>(o.firstLevel - 1 + o.levels));
  EXPECT_EQ(r.levels[static_cast<std::size_t>(o.firstLevel - 2)].attempts, 0) << "the levels before the first are not played";
  EXPECT_GE(r.levels[static_cast<std::size_t>(o.firstLevel - 1)].attempts, o.players);
  // The table starts at the first level played.
  std::ostringstream table;
  printTable(r, table);
  EXPECT_EQ(table.str().find("\n   32 "), std::string::npos) << table.str();
  EXPECT_NE(table.str().find("\n   33 "), std::string::npos) << table.str();
}

// The whole game, many times over: every level of the ten is finished by every
// player, and the levels lost on the way are retried and counted.
TEST(Simulator, TwentyPlayersFinishTenLevelsRetryingTheOnesTheyLose) {
  if (!rivalsFight()) GTEST_SKIP() << "waiting for the rival fighters: no level can end yet";
  SimOptions o;
  o.players = 20;
  o.levels = 10;
  o.seed = 2024;
  o.threads = 4;
  // A revive turns most deaths into a second chance: declined, every death is a lost attempt.
  o.bot.takeRevives = false;
  const SimResult r = runSimulation(o);
  for (const StuckPlayer& s : r.stuck) ADD_FAILURE() << "player " << s.player << " at level " << s.level << ": " << s.reason;
  ASSERT_EQ(r.levels.size(), 10u);
  int attempts = 0, lostLevels = 0;
  for (std::size_t i = 0; i < r.levels.size(); ++i) {
    const LevelTally& l = r.levels[i];
    EXPECT_EQ(l.wins, o.players) << "level " << i + 1;
    EXPECT_GE(l.attempts, l.wins) << "level " << i + 1;
    EXPECT_GT(l.meanPlaySeconds(), 0) << "level " << i + 1;
    // One won attempt a player, each no longer than every attempt together.
    EXPECT_EQ(l.wonPlaySeconds.size(), static_cast<std::size_t>(l.wins)) << "level " << i + 1;
    for (double s : l.wonPlaySeconds) {
      EXPECT_GT(s, 0) << "level " << i + 1;
      EXPECT_LE(s, l.playSeconds + 1e-9) << "level " << i + 1;
    }
    attempts += l.attempts;
    lostLevels += l.attempts > l.wins;
  }
  EXPECT_EQ(r.levelsWon, o.players * o.levels);
  // Whether a given level is ever lost is balance; that losses are counted is not.
  EXPECT_GT(attempts, r.levelsWon);
  EXPECT_GE(lostLevels, 3) << "most levels fell to every player at the first try";
}

}  // namespace
// The bot claims each won level's coins through the multiplier video when it
// takes the videos it is offered, and none when it declines them; the table
// and the JSON carry them per level.
TEST(Simulator, ALevelsCoinsComeWithTheMultiplierVideoTheBotTakes) {
  if (!rivalsFight()) GTEST_SKIP() << "waiting for the rival fighters: no level can end yet";
  // Beside the claim, a win may bring the coins the bot ran over (10 each): at
  // most every coin of the first layouts, loose or inside a prop.
  long long arenaCoins = 0;
  for (int n = 0; n <= 4; ++n) {
    const LevelLoadResult layout = loadLevelLayout(std::filesystem::path(BF_DATA_DIR) / "levels", n);
    ASSERT_TRUE(layout.ok()) << layout.error;
    long long in = static_cast<long long>(layout.layout->coins.size());
    for (const LayoutProp& p : layout.layout->props) in += p.coins;
    arenaCoins = std::max(arenaCoins, 10 * in);
  }
  for (bool take : {true, false}) {
    SimOptions o;
    o.players = 3;
    o.levels = 3;
    o.seed = 11;
    o.threads = 3;
    o.bot.takeRewardVideos = take;
    const SimResult r = runSimulation(o);
    ASSERT_EQ(r.levels.size(), 3u) << take;
    long long earnedSoFar = 0;
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
      const LevelTally& l = r.levels[i];
      EXPECT_EQ(l.wins, o.players) << take << ", level " << i + 1;
      EXPECT_EQ(l.players, o.players) << take << ", level " << i + 1;
      EXPECT_EQ(l.coinsSpent, 0) << "the bot buys nothing";
      // Every player won every level: their coins by each win add up to the levels' coins so far.
      earnedSoFar += l.coinsEarned;
      EXPECT_EQ(l.earnedToWin, earnedSoFar) << take << ", level " << i + 1;
      EXPECT_EQ(l.spentToWin, 0) << take << ", level " << i + 1;
      // The squares' sum bounds the spread: at least the mean's square per attempt.
      EXPECT_GE(l.playSecondsSquared * l.attempts, l.playSeconds * l.playSeconds * (1 - 1e-12))
          << take << ", level " << i + 1;
      // Arena coins come in tens; the claim in whole zones.
      EXPECT_EQ(l.coinsEarned % 10, 0) << "level " << i + 1;
      if (take) {
        // One zone's coins per win: 200, 400 or 600.
        EXPECT_GE(l.coinsEarned, 200LL * l.wins) << "level " << i + 1;
        EXPECT_LE(l.coinsEarned, (600LL + arenaCoins) * l.wins) << "level " << i + 1;
      } else {
        EXPECT_LE(l.coinsEarned, arenaCoins * l.wins) << "level " << i + 1 << ": no video, only the arena's coins";
      }
    }
    std::ostringstream table;
    printTable(r, table);
    EXPECT_NE(table.str().find("coins_earned  coins_spent"), std::string::npos) << table.str();
  }
}

}  // namespace bf::sim
