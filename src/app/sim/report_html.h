#pragma once
// The balance report: one self-contained HTML page (inline styles and SVG,
// nothing fetched) drawn from the simulator's per-level figures of one or more
// bot policies played over the same players and seed. Made for the designer
// tuning the levels: the difficulty curve against its target band, where
// players stop, and what the economy pays out along the way.
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "app/sim/simulator.h"

namespace bf::sim {

struct ReportRun {
  std::string bot;  // the policy's name as the command line spells it
  SimResult result;
};

// The win rate wanted at a shown level: about 0.9 at level 1 falling evenly to
// about 0.5 at level 50, and 0.5 from there on.
double targetWinRate(int level);
constexpr double kTargetWinRateTolerance = 0.1;
// A level's win rate further than this (and than its noise) from the median of the four nearest
// levels' is out of line with them.
constexpr double kOutOfLineWinRate = 0.15;
// The play time a won level is made to last for the bot, in game seconds.
constexpr double kWonPlayLow = 20, kWonPlayHigh = 60;
// The levels at which the page states what a player has earned so far.
inline constexpr int kEconomyMilestones[] = {10, 20, 50};

// `options` describes the run (players, levels, seed, revive and offer choices);
// `runs` holds one result per policy, in the order asked.
std::string renderReport(const SimOptions& options, const std::vector<ReportRun>& runs);

}  // namespace bf::sim
