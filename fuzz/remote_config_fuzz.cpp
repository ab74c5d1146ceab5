// The simulated remote configuration on any bytes, read both ways it reads files:
// as the server's document at a fetch, and as the values activated on an earlier
// launch (read when the service starts). A bad file is a log line and no values;
// a good one makes every key readable, in every form, after activation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/services/sim_remote_config.h"
#include "platform/world.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fault(const char* what, const std::string& key) {
  std::fprintf(stderr, "remote config: %s: key \"%s\"\n", what, key.c_str());
  std::abort();
}

// In memory where the machine has it: files on a busy disk cost milliseconds each.
const fs::path& workDir() {
  static const fs::path dir = [] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("bf_fuzz_remote_config_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  // Gone when the run ends normally (a time limit, a run count); a crash leaves it to
  // look at. Registered after `dir` is made, so that it runs before `dir` is destroyed.
  static const bool removedAtExit = std::atexit([] {
    std::error_code ec;
    fs::remove_all(workDir(), ec);
  }) == 0;
  (void)removedAtExit;
  return dir;
}

void writeFile(const fs::path& p, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Every form a caller may ask for, on one value; they must agree where they overlap.
void readEveryWay(const bf::ConfigValue& v, const std::string& key) {
  const auto i = v.asInt64();
  const auto d = v.asDouble();
  const auto b = v.asBool();
  (void)v.asString();
  if (i && !d) fault("a whole number that is no number", key);
  if (b && i && *i != (*b ? 1 : 0)) fault("a flag and a number that disagree", key);
}

void runFrames(bf::World& w, bf::SimRemoteConfig& rc, int n) {
  for (int f = 0; f < n; ++f) {
    w.runFrame();
    rc.step();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path document = workDir() / "server.json";
  const fs::path dataDir = workDir() / "data";
  fs::create_directories(dataDir);
  writeFile(document, data, size);
  writeFile(dataDir / bf::SimRemoteConfig::kActiveFileName, data, size);

  bf::WorldConfig config;
  config.name = "fuzz";
  config.logToConsole = false;
  bf::World world(config);
  bf::SimRemoteConfig rc(world, bf::ServiceThreading::Lockstep, document, dataDir);

  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  // What the service read at start, as active values.
  if (doc.is_object()) {
    const auto values = doc.find("values");
    if (values != doc.end() && values->is_object())
      for (const auto& [key, v] : values->items()) readEveryWay(rc.getValue(key), key);
  }

  auto fetched = rc.fetch(0);
  runFrames(world, rc, static_cast<int>(bf::SimRemoteConfig::kHandOffFrames) + 1);
  if (!fetched.isDone()) fault("a fetch that never ended", "");
  if (!fetched.isCompleted()) return 0;  // the document was refused
  auto activated = rc.activate();
  runFrames(world, rc, 1);
  if (!activated.isDone()) fault("an activation that never ended", "");

  // A document the fetch took is an object; each of its keys is now remote.
  if (!doc.is_object()) fault("a fetch that took a document that is not an object", "");
  for (const auto& [key, v] : doc.items()) {
    const bf::ConfigValue value = rc.getValue(key);
    if (value.source != bf::ConfigValueSource::Remote) fault("a fetched key that is not active", key);
    if (v.is_string() && value.asString() != v.get<std::string>()) fault("a text that changed on the way", key);
    readEveryWay(value, key);
  }
  return 0;
}
