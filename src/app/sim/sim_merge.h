#pragma once
// `brawlfield sim merge FILE...`: the shards of one run read back and summed as
// the one-process run sums its players, so it prints what that run prints
// (the throughput aside: there, the threads of every shard and the wall time
// of the slowest, as if they ran side by side).
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/sim/simulator.h"

namespace bf::sim {

// Every shard of one run, in any order. A missing, duplicated, cut short,
// damaged or foreign shard (of another seed, option set, build or game data)
// throws std::runtime_error naming the file.
// `run`, when given, receives the run's options as its shards name them.
SimResult mergeShards(const std::vector<std::filesystem::path>& files, SimOptions* run = nullptr);

// Prints the merged run; with `report` set, also writes its balance report there.
int runMergeCommand(const std::vector<std::filesystem::path>& files, bool json, const std::filesystem::path& report,
                    std::ostream& out, std::ostream& err);

}  // namespace bf::sim
