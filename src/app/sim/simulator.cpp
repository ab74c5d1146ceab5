#include "app/sim/simulator.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "app/sim/player_run.h"

namespace bf::sim {

SimResult runSimulation(const SimOptions& options, SimProgress* progress) {
  const int players = std::max(0, options.players);
  const int threads = std::clamp(options.threads, 1, std::max(1, players));
  std::vector<PlayerResult> results(static_cast<std::size_t>(players));
  std::atomic<int> next{0};
  const auto began = std::chrono::steady_clock::now();

  auto work = [&] {
    for (int i = next++; i < players; i = next++) {
      PlayerResult& r = results[static_cast<std::size_t>(i)];
      try {
        r = runPlayer(options, i);
      } catch (const std::exception& e) {
        r.unfinished = std::string("error: ") + e.what();
      }
      if (progress) ++progress->playersDone;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  SimResult out;
  out.threads = threads;
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  out.firstLevel = std::max(1, options.firstLevel);
  out.levels.resize(static_cast<std::size_t>(out.firstLevel - 1 + std::max(0, options.levels)));
  for (int i = 0; i < players; ++i) {
    const PlayerResult& r = results[static_cast<std::size_t>(i)];
    for (std::size_t l = 0; l < r.levels.size(); ++l) {
      if (l >= out.levels.size()) out.levels.resize(l + 1);
      out.levels[l].add(r.levels[l]);
    }
    out.frames += r.frames;
    out.simulatedSeconds += r.simulatedSeconds;
    out.launchSeconds += r.launchSeconds;
    out.levelsWon += r.levelsWon;
    if (!r.unfinished.empty()) out.stuck.push_back({i, r.stuckLevel, r.unfinished});
    if (r.offFloorFrames > 0) out.offFloor.push_back(OffFloorPlayer{i, r.offFloorFrames, r.firstOffFloor});
    out.offFloorFrames += r.offFloorFrames;
  }
  return out;
}

}  // namespace bf::sim
