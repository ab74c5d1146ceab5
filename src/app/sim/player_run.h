#pragma once
// One simulated player: a fresh world with a fresh preference store in a
// temporary directory of its own (removed afterwards), played by the bot from
// the first launch until it has won the levels asked for, gets stuck, or the
// game reports a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/level_tally.h"
#include "app/sim/sim_options.h"

namespace bf::sim {

struct PlayerResult {
  std::vector<LevelTally> levels;  // per shown level number, from 1
  int levelsWon = 0;
  // Frames and seconds of the world's own (fixed-frame) clock from the level
  // scene's first load on: the loading screen before it is the launch, not play.
  std::uint64_t frames = 0;
  double simulatedSeconds = 0;
  std::uint64_t launchFrames = 0;  // on the loading screen
  double launchSeconds = 0;
  // Empty when every level asked for was won; else why the player stopped.
  std::string unfinished;
  int stuckLevel = 0;
  // Frames that ended with a living fighter off its level's floor (FloorWatch),
  // and the first of them described.
  int offFloorFrames = 0;
  std::string firstOffFloor;
};

PlayerResult runPlayer(const SimOptions& options, int player);

}  // namespace bf::sim
