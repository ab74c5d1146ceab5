/*
 * Runs the simulation command in one of two ways. With an `out` path it plays one shard of the
 * players and writes their records there; otherwise it plays each policy in turn, prints its
 * result, and can gather all the results into an HTML report at the end. Both ways play through
 * withProgress, which shows a live count on `err` while the work runs on the calling thread.
 */
#include "app/sim/sim_command.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/sim/report_file.h"
#include "app/sim/report_html.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_shard.h"
#include "app/sim/simulator.h"

namespace bf::sim {

namespace {

// Runs `work` with a line on `err` counting the players done out of `total` (`label` names the bot).
template <class Work>
void withProgress(bool progress, int total, const std::string& label, std::ostream& err, Work work) {
  // Must be declared before the watcher. Locals are destroyed in reverse order, so the jthread is
  // asked to stop and joined while the counters it reads still exist, also when `work` throws.
  SimProgress counters;
  std::jthread watcher;
  if (progress)
    watcher = std::jthread([&](std::stop_token stop) {
      std::mutex m;
      std::condition_variable_any tick;
      std::unique_lock lock(m);
      while (!stop.stop_requested()) {
        err << "\rsimulating" << label << ": " << counters.playersDone.load() << "/" << total << " players done"
            << std::flush;
        // Nothing notifies this wait and its predicate is always false; it ends after 200 ms or as
        // soon as a stop is requested, so finishing does not wait out the interval.
        tick.wait_for(lock, stop, std::chrono::milliseconds(200), [] { return false; });
      }
      // Goes back to the start of the line and erases it, before the join returns, so later output
      // starts on an empty line.
      err << "\r\033[K" << std::flush;
    });
  work(&counters);
}

SimResult runWithProgress(const SimOptions& options, const std::string& label, std::ostream& err, bool progress) {
  SimResult result;
  withProgress(progress, options.players, label, err,
               [&](SimProgress* counters) { result = runSimulation(options, counters); });
  return result;
}


// One shard's players, their records written to the options' `out`.
int runShard(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress) {
  const Shard shard{options.shard, options.shards};
  ShardWriter writer(options.out, options, shard);
  const std::vector<int> players = playersOfShard(options.players, shard);
  std::vector<PlayerResult> results;
  const auto began = std::chrono::steady_clock::now();
  withProgress(progress, static_cast<int>(players.size()), "", err,
               [&](SimProgress* counters) { results = runPlayers(options, players, counters); });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Uses the shard's own player count, not the count of the whole run.
  const int threads = threadsFor(options, static_cast<int>(players.size()));
  writer.finish(players, results, wall, threads);
  char line[64];
  std::snprintf(line, sizeof line, "%.2f s wall on %d thread%s", wall, threads, threads == 1 ? "" : "s");
  out << "shard " << shardName(shard) << ": " << players.size() << " of " << options.players << " players in "
      << line << ", written to " << options.out.string() << "\n";
  return 0;
}

}  // namespace

// Returns 0 on success, 2 if the report file cannot be opened and 1 if it cannot be committed. In
// shard mode `json` and `reportFile` are not consulted here.
int runSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress) {
  if (!options.out.empty()) return runShard(options, out, err, progress);

  std::vector<bot::Steering> policies = options.policies;
  // There is thus at least one run, and a policy listed twice is played twice.
  if (policies.empty()) policies.push_back(options.bot.steering);
  const bool several = policies.size() > 1;

  ReportFile report;
  // Opened before any playing, so a bad path fails at once rather than after a long simulation.
  if (!options.reportFile.empty() && !report.open(options.reportFile, err)) return 2;

  std::vector<ReportRun> runs;
  for (bot::Steering policy : policies) {
    // Only the steering differs between the copies; the report compares policies over the same
    // players and seed.
    SimOptions o = options;
    o.bot.steering = policy;
    const std::string name = bot::steeringName(policy);
    SimResult result = runWithProgress(o, several ? " (" + name + ")" : "", err, progress);
    if (options.json) {
      if (several) printJson(result, name, out);
      else printJson(result, out);
    } else {
      if (several) out << "bot: " << name << "\n";
      printTable(result, out);
    }
    // The move comes after printing because it leaves `result` without its contents.
    runs.push_back({name, std::move(result)});
  }

  // The report needs every policy's run, so it is written last; the printed results are already
  // out if this fails.
  if (report.isOpen() && !report.commit(renderReport(options, runs), err)) return 1;
  return 0;
}

}  // namespace bf::sim
