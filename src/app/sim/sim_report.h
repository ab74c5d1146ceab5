#pragma once
// The simulator's figures as a table for people or as one JSON object.
#include <ostream>
#include <string_view>

#include "app/sim/simulator.h"

namespace bf::sim {

struct Throughput {
  double gameSecondsPerWallSecond = 0;
  double framesPerSecond = 0;
  double levelsPerSecond = 0;
};
Throughput throughputOf(const SimResult& r);

void printTable(const SimResult& r, std::ostream& out);
// {"levels": [...], "stuck": [...], "off_floor": {"frames": N, "players": [...]},
// "throughput": {...}}: everything outside
// "throughput" depends only on the options and the seed.
void printJson(const SimResult& r, std::ostream& out);
// The same with "bot" first: one such line per policy when several are played.
void printJson(const SimResult& r, std::string_view bot, std::ostream& out);

}  // namespace bf::sim
