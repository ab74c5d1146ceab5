#pragma once
// A world for tests: quiet console, and content errors (unknown names) throw so
// that none slips through a test unnoticed.
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace bf::test {

inline WorldConfig testConfig(std::string name = "test") {
  WorldConfig c;
  c.name = std::move(name);
  c.logToConsole = false;
  c.contentErrorsFatal = true;
  return c;
}

inline std::unique_ptr<World> makeWorld(std::uint64_t seed = 1) {
  auto c = testConfig();
  c.seed = seed;
  return std::make_unique<World>(c);
}

// A shared event list that test components append to.
using Trace = std::vector<std::string>;

}  // namespace bf::test
