#pragma once
// The simulated remote configuration service. The server's values come from a
// JSON document (an object of key to number, text or true/false), plus values
// set by the controls; the dependency check, set defaults, fetch and activate
// run on the service's worker thread (see ServiceWorker). A fetch ends at the
// kHandOffFrames-th frame after it was asked for, so a headless run is
// reproducible to the byte. Activated values persist across launches in
// <dataDir>/remote_config_active.json; no data directory keeps them in memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/services/service_worker.h"
#include "platform/remote_config.h"

namespace bf {

class World;

enum class FetchOutcome { Ok, Fail, Throttle, Cancel, Unavailable };

class SimRemoteConfig final : public RemoteConfig {
 public:
  static constexpr std::uint64_t kHandOffFrames = 6;
  static constexpr double kThrottleSeconds = 3600;
  static constexpr const char* kActiveFileName = "remote_config_active.json";

  SimRemoteConfig(World& world, ServiceThreading threading, std::filesystem::path document,
                  const std::filesystem::path& dataDir);

  Task<DependencyStatus> checkAndFixDependencies() override;
  Task<NoResult> setDefaults(ConfigDefaults defaults) override;
  Task<NoResult> fetch(double cacheExpirationSeconds) override;
  RemoteConfigInfo info() const override;
  Task<bool> activate() override;
  ConfigValue getValue(std::string_view key) const override;

  // ---- controls ----
  // How fetches end from now on; Unavailable fails the dependency check too.
  void setFetchOutcome(FetchOutcome outcome);
  // A value the server holds, over the document's.
  void setServerValue(std::string key, std::string value);
  // A value active as if fetched on an earlier launch; persisted.
  void setActiveValue(std::string key, std::string value);
  // Every active value, by key: what a recording of a session starts from.
  std::map<std::string, std::string> activeValues() const;

  std::thread::id workerThreadId() const { return worker_.threadId(); }
  const std::filesystem::path& activeFile() const { return activeFile_; }

  // The outside-services step, main thread.
  void step();

 private:
  ServiceStamp callerStamp() const;
  void runFetch(const ServiceStamp& at, double cacheExpiration, TaskSource<NoResult>& src);
  // The document's values; none (and a log line) when it cannot be read.
  std::optional<std::map<std::string, std::string>> readDocument();
  void loadActive();
  void saveActiveLocked();

  World& world_;
  const std::filesystem::path document_;
  std::filesystem::path activeFile_;
  mutable std::mutex mutex_;  // guards everything below but the worker
  FetchOutcome outcome_ = FetchOutcome::Ok;
  std::map<std::string, std::string> serverValues_;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::map<std::string, std::string, std::less<>> active_;
  std::optional<std::map<std::string, std::string>> fetched_;  // awaiting activation
  std::optional<double> lastFetchRealTime_;
  RemoteConfigInfo info_;
  ServiceWorker worker_;  // last: joined before the rest goes
};

}  // namespace bf
