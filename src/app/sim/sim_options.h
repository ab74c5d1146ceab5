#pragma once
// What `brawlfield sim` is asked to do.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/bot/bot_policy.h"

namespace bf::sim {

struct SimOptions {
  int players = 1;
  int levels = 1;
  std::uint64_t seed = 1;
  int threads = 1;
  bot::BotConfig bot;
  bool json = false;
  // A player who has not won a level after this many attempts is reported and stops.
  int attemptCap = 50;
  // An attempt that has not ended after this much game time is reported and stops
  // the player: a level nobody can finish must not hold the run forever.
  double attemptSeconds = 900;
  // The shown level every player starts at, as if it had won the ones before
  // (which then have no figures): a quick way to the late levels.
  int firstLevel = 1;
  // Fighting styles to play in turn, each over the same players and seed; empty: `bot.steering` alone.
  std::vector<bot::Steering> policies;
  // Where the balance report (HTML) goes; empty: no report.
  std::filesystem::path reportFile;
  // With `out` set, only the players of shard `shard` of `shards` run, and their
  // records go to that file for `brawlfield sim merge` (sim_shard.h).
  int shard = 1;
  int shards = 1;
  std::filesystem::path out;
};

// Each player's own seed, from the run's seed and the player's index: the same
// player plays the same game whatever thread it lands on.
std::uint64_t playerSeed(std::uint64_t runSeed, int player);

}  // namespace bf::sim
