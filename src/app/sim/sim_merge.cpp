/*
 * Puts the shard files of one run back together into a single result and prints it. mergeShards
 * reads the files in turn, checking each against the first and against those already read, then
 * checks that the set is complete. Only after that does it place each player's result at that
 * player's index and hand the list to sumPlayers. runMergeCommand adds the choice of table or JSON
 * and an optional report page, and lets the merge's exceptions pass to its caller.
 */
#include "app/sim/sim_merge.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/sim/report_file.h"
#include "app/sim/report_html.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_shard.h"

namespace bf::sim {

namespace {

// What differs between two runs' identities, in words: "seed 8, not 7".
std::string difference(const nlohmann::ordered_json& run, const nlohmann::ordered_json& first) {
  std::string out;
  // Walks the first run's keys, so a key the other run lacks reads as "none"; the second loop
  // catches keys only the other run has.
  for (auto it = first.begin(); it != first.end(); ++it) {
    const auto other = run.find(it.key());
    const std::string theirs = other == run.end() ? "none" : other->dump();
    if (theirs != it->dump()) out += (out.empty() ? "" : ", ") + it.key() + " " + theirs + ", not " + it->dump();
  }
  for (auto it = run.begin(); it != run.end(); ++it)
    if (!first.contains(it.key())) out += (out.empty() ? "" : ", ") + it.key() + " " + it->dump() + ", not none";
  return out;
}

}  // namespace

SimResult mergeShards(const std::vector<std::filesystem::path>& files, SimOptions* run) {
  if (files.empty()) throw std::runtime_error("sim merge wants the shard files of a run");
  std::vector<ShardFile> shards;
  for (const auto& path : files) {
    ShardFile f = readShardFile(path);
    if (!shards.empty()) {
      const ShardFile& first = shards.front();
      if (f.run != first.run)
        throw std::runtime_error(path.string() + ": a shard of another run than " + first.path.string() + " (" +
                                 difference(f.run, first.run) + ")");
      if (f.shard.count != first.shard.count)
        throw std::runtime_error(path.string() + ": shard " + shardName(f.shard) + " of a run cut in " +
                                 std::to_string(f.shard.count) + ", but " + first.path.string() + " is " +
                                 shardName(first.shard));
      // The counts agree by now, so an equal index means the same players. Distinct indexes are
      // also what lets the size test after the loop stand for completeness.
      for (const ShardFile& seen : shards)
        if (seen.shard == f.shard)
          throw std::runtime_error(path.string() + ": shard " + shardName(f.shard) + " again (" + seen.path.string() +
                                   " is that shard too)");
    }
    shards.push_back(std::move(f));
  }
  const ShardFile& first = shards.front();
  const int count = first.shard.count;
  if (static_cast<int>(shards.size()) < count) {
    std::string missing;
    for (int k = 1; k <= count; ++k)
      if (std::none_of(shards.begin(), shards.end(), [&](const ShardFile& s) { return s.shard.index == k; }))
        missing += (missing.empty() ? "" : ", ") + shardName({k, count});
    throw std::runtime_error("shard" + std::string(count - static_cast<int>(shards.size()) > 1 ? "s " : " ") +
                             missing + " of the run of " + first.path.string() + " missing");
  }

  // A complete set of distinct shards fills each slot once: with 2 shards and 6 players, one
  // brings 0, 2, 4 and the other 1, 3, 5. readShardFile has already kept the indexes below the
  // player count.
  std::vector<PlayerResult> byPlayer(static_cast<std::size_t>(first.options.players));
  SimResult result;
  int threads = 0;
  double wallSeconds = 0;
  for (ShardFile& s : shards) {
    for (std::size_t i = 0; i < s.players.size(); ++i)
      byPlayer[static_cast<std::size_t>(s.players[i])] = std::move(s.results[i]);
    threads += s.threads;
    wallSeconds = std::max(wallSeconds, s.wallSeconds);
  }
  result = sumPlayers(first.options, byPlayer);
  if (run) *run = first.options;
  result.threads = threads;
  result.wallSeconds = wallSeconds;
  return result;
}

int runMergeCommand(const std::vector<std::filesystem::path>& files, bool json, const std::filesystem::path& report,
                    std::ostream& out, std::ostream& err) {
  // Opened before the shards are read, so a report that cannot be opened ends the command before
  // any figures are printed.
  ReportFile page;
  if (!report.empty() && !page.open(report, err)) return 2;
  SimOptions run;
  SimResult result = mergeShards(files, &run);
  if (json) printJson(result, out);
  else printTable(result, out);
  if (page.isOpen()) {
    // Moves the result away, so this has to stay after the printing.
    const std::vector<ReportRun> runs = {{bot::steeringName(run.bot.steering), std::move(result)}};
    if (!page.commit(renderReport(run, runs), err)) return 1;
  }
  return 0;
}

}  // namespace bf::sim
