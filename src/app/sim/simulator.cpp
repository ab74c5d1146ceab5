/*
 * Players are numbered from 0, run by workers that write to separate result slots, then added up
 * by one thread in slot order. Workers share only atomic counters and slots no two of them write,
 * so no lock is needed. Keeping the sum out of the workers matters because floating-point totals
 * depend on the order of addition.
 */
#include "app/sim/simulator.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace bf::sim {

std::vector<PlayerResult> runPlayers(const SimOptions& options, const std::vector<int>& players, SimProgress* progress) {
  const int count = static_cast<int>(players.size());
  std::vector<PlayerResult> results(players.size());
  std::atomic<int> next{0};
  auto work = [&] {
    // Each index is handed out once; a worker stops at its first index past the end. With 3
    // players and 2 workers, `next` finishes at 5.
    for (int i = next++; i < count; i = next++) {
      PlayerResult& r = results[static_cast<std::size_t>(i)];
      try {
        r = runPlayer(options, players[static_cast<std::size_t>(i)]);
      } catch (const std::exception& e) {
        // An exception leaving a std::thread would end the process; as text here, it makes
        // sumPlayers list the player as stuck.
        r.unfinished = std::string("error: ") + e.what();
      }
      if (progress) ++progress->playersDone;
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too.
  for (int t = 1; t < threadsFor(options, count); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return results;
}

// The inner max keeps clamp's upper bound at least 1, even with no players.
int threadsFor(const SimOptions& options, int players) { return std::clamp(options.threads, 1, std::max(1, players)); }

SimResult sumPlayers(const SimOptions& options, const std::vector<PlayerResult>& byPlayer) {
  SimResult out;
  out.firstLevel = std::max(1, options.firstLevel);
  // Slot l is level l + 1: first level 5 and 3 levels give 7 slots.
  out.levels.resize(static_cast<std::size_t>(out.firstLevel - 1 + std::max(0, options.levels)));
  for (std::size_t i = 0; i < byPlayer.size(); ++i) {
    const PlayerResult& r = byPlayer[i];
    const int player = static_cast<int>(i);
    for (std::size_t l = 0; l < r.levels.size(); ++l) {
      if (l >= out.levels.size()) out.levels.resize(l + 1);
      out.levels[l].add(r.levels[l]);
    }
    out.frames += r.frames;
    out.simulatedSeconds += r.simulatedSeconds;
    out.launchSeconds += r.launchSeconds;
    out.levelsWon += r.levelsWon;
    if (!r.unfinished.empty()) out.stuck.push_back({player, r.stuckLevel, r.unfinished});
    if (r.offFloorFrames > 0) out.offFloor.push_back(OffFloorPlayer{player, r.offFloorFrames, r.firstOffFloor});
    out.offFloorFrames += r.offFloorFrames;
  }
  return out;
}

SimResult runSimulation(const SimOptions& options, SimProgress* progress) {
  const int players = std::max(0, options.players);
  std::vector<int> everyone(static_cast<std::size_t>(players));
  for (int i = 0; i < players; ++i) everyone[static_cast<std::size_t>(i)] = i;
  const auto began = std::chrono::steady_clock::now();
  SimResult out = sumPlayers(options, runPlayers(options, everyone, progress));
  out.threads = threadsFor(options, players);
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return out;
}

}  // namespace bf::sim
