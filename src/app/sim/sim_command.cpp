#include "app/sim/sim_command.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/sim/sim_report.h"
#include "app/sim/simulator.h"

namespace bf::sim {

int runSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress) {
  SimProgress counters;
  SimResult result;
  {
    std::jthread watcher;
    if (progress)
      watcher = std::jthread([&](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any tick;
        std::unique_lock lock(m);
        while (!stop.stop_requested()) {
          err << "\rsimulating: " << counters.playersDone.load() << "/" << options.players << " players done"
              << std::flush;
          tick.wait_for(lock, stop, std::chrono::milliseconds(200), [] { return false; });
        }
        err << "\r\033[K" << std::flush;
      });
    result = runSimulation(options, &counters);
  }
  if (options.json) printJson(result, out);
  else printTable(result, out);
  return 0;
}

}  // namespace bf::sim
