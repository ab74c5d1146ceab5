#pragma once
// Runs the simulated players on a pool of threads, one world per player and
// nothing shared between them, and adds their figures up in player order, so
// the figures of a seed are the same on any number of threads.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/level_tally.h"
#include "app/sim/player_run.h"
#include "app/sim/sim_options.h"

namespace bf::sim {

struct StuckPlayer {
  int player = 0;
  int level = 0;
  std::string reason;
};

// A player in whose world some living fighter ended frames off its level's floor.
struct OffFloorPlayer {
  int player = 0;
  int frames = 0;
  std::string first;  // the first of them, described
};

struct SimResult {
  std::vector<LevelTally> levels;  // per shown level number, from 1
  int firstLevel = 1;              // the levels before it were not played
  std::vector<StuckPlayer> stuck;
  std::vector<OffFloorPlayer> offFloor;
  int offFloorFrames = 0;  // over every player
  std::uint64_t frames = 0;  // of play: the loading screens are counted apart
  double simulatedSeconds = 0;
  double launchSeconds = 0;  // on the loading screens, over every player
  int levelsWon = 0;
  double wallSeconds = 0;
  int threads = 1;
};

// Counters a watcher may read while the run goes on.
struct SimProgress {
  std::atomic<int> playersDone{0};
};

SimResult runSimulation(const SimOptions& options, SimProgress* progress = nullptr);

// The players numbered in `players`, on the options' threads; their results in
// the same order.
std::vector<PlayerResult> runPlayers(const SimOptions& options, const std::vector<int>& players,
                                     SimProgress* progress = nullptr);
// Threads that many players run on: the options' threads, no more than one per player.
int threadsFor(const SimOptions& options, int players);
// Every figure but the wall time and the threads, summed in player order
// (`byPlayer[i]` is player i's): the one sum behind a whole run and a merge of
// its shards, so the two print the same.
SimResult sumPlayers(const SimOptions& options, const std::vector<PlayerResult>& byPlayer);

}  // namespace bf::sim
