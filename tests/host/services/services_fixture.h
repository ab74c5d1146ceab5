#pragma once
// A test world with the simulated services installed, over a fresh data
// directory of its own (removed afterwards), and a probe that records the app
// going to and coming back from the background.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/services/simulated_services.h"
#include "support/test_world.h"

namespace bf::test {

class PauseProbe final : public Component {
 public:
  static constexpr const char* kClassName = "PauseProbe";
  explicit PauseProbe(Trace& t) : trace(t) {}
  void onApplicationPause(bool paused) override { trace.push_back(paused ? "pause" : "resume"); }
  Trace& trace;
};

// A directory unique to this test and process.
inline std::filesystem::path freshDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             ("bf_services_" + std::string(info->test_suite_name()) + "_" + info->name() + tag + "_" +
              std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Removes its directory when the test ends.
struct TempDir {
  std::filesystem::path path = freshDir();
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct ServicesWorld {
  std::unique_ptr<World> world;
  SimulatedServices* services = nullptr;

  explicit ServicesWorld(SimulatedServiceSettings settings = {}) {
    auto c = testConfig();
    c.dataDir = settings.dataDir;
    world = std::make_unique<World>(c);
    services = &SimulatedServices::install(*world, std::move(settings));
  }
  World& w() { return *world; }
};

}  // namespace bf::test

