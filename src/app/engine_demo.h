#pragma once
// A short headless run of the engine that prints what happened: what `./run`
// shows until the game itself is playable.
#include <cstdint>
#include <filesystem>
#include <ostream>

namespace bf::app {

struct DemoOptions {
  double seconds = 3;
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;  // empty: preferences in memory
};

int runEngineDemo(const DemoOptions& options, std::ostream& out);

}  // namespace bf::app
