/*
 * Simulates remote config with a local JSON document as the server. Values move in stages: fetch
 * reads the document into fetched_, activate moves that into active_ and saves it to a file, and
 * getValue looks in active_ before the defaults. The asynchronous calls return a task at once and
 * finish it in a worker job, which step() releases when due. A mutex guards the shared values, and
 * the jobs drop it before ending a task, as continuations may call back in.
 */
#include "host/services/sim_remote_config.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/world.h"

namespace bf {

namespace {

// Numbers go through the JSON writer, as in readDocument, so a default and a server value of the
// same number give the same text: 5 becomes "5" and 0.5 becomes "0.5".
std::string textOf(const ConfigDefault& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using V = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<V, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<V, std::string>) return x;
        else return nlohmann::json(x).dump();
      },
      v);
}

}  // namespace

SimRemoteConfig::SimRemoteConfig(World& world, ServiceThreading threading, std::filesystem::path document,
                                 const std::filesystem::path& dataDir)
    : world_(world), document_(std::move(document)), worker_(threading) {
  // Without a data directory activeFile_ stays empty, which turns loading and saving into no-ops:
  // active values then last only as long as this object.
  if (!dataDir.empty()) activeFile_ = dataDir / kActiveFileName;
  loadActive();
}

ServiceStamp SimRemoteConfig::callerStamp() const {
  return worker_.onWorkerThread() ? worker_.currentStamp() : stampNow(world_);
}

void SimRemoteConfig::step() { worker_.release(stampNow(world_)); }

Task<DependencyStatus> SimRemoteConfig::checkAndFixDependencies() {
  const ServiceStamp at = callerStamp();
  TaskSource<DependencyStatus> src;
  // Due one frame on; the time of 0 leaves the frame as the only condition. The outcome is read
  // when the job runs, so a change made in between still counts.
  worker_.post({at.frame + 1, 0}, [this, src](const ServiceStamp&) mutable {
    FetchOutcome outcome;
    {
      std::lock_guard lock(mutex_);
      outcome = outcome_;
    }
    src.complete(outcome == FetchOutcome::Unavailable ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
  });
  return src.task();
}

Task<NoResult> SimRemoteConfig::setDefaults(ConfigDefaults defaults) {
  const ServiceStamp at = callerStamp();
  TaskSource<NoResult> src;
  worker_.post({at.frame, at.realTime}, [this, src, defaults = std::move(defaults)](const ServiceStamp&) mutable {
    {
      std::lock_guard lock(mutex_);
      // Merges key by key: a later call overrides the keys it names and leaves the other defaults.
      for (const auto& [key, value] : defaults) defaults_[key] = textOf(value);
    }
    src.complete({});
  });
  return src.task();
}

Task<NoResult> SimRemoteConfig::fetch(double cacheExpirationSeconds) {
  const ServiceStamp at = callerStamp();
  TaskSource<NoResult> src;
  {
    std::lock_guard lock(mutex_);
    // Set before the job is posted; the other way round, Pending could overwrite the result of a
    // job that had already finished.
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  worker_.post({at.frame + kHandOffFrames, 0}, [this, src, cacheExpirationSeconds](const ServiceStamp& now) mutable {
    runFetch(now, cacheExpirationSeconds, src);
  });
  return src.task();
}

void SimRemoteConfig::runFetch(const ServiceStamp& at, double cacheExpiration, TaskSource<NoResult>& src) {
  FetchOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    outcome = outcome_;
  }
  // The info is set before the task ends: its continuations read it.
  auto failWith = [&](FetchFailureReason reason) {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    if (reason == FetchFailureReason::Throttled)
      info_.throttledEndTime = at.utcNow + TimeSpan::fromSeconds(kThrottleSeconds);
  };
  switch (outcome) {
    case FetchOutcome::Cancel:
      failWith(FetchFailureReason::Invalid);
      src.cancel();
      return;
    case FetchOutcome::Throttle:
      failWith(FetchFailureReason::Throttled);
      src.fault("fetch throttled");
      return;
    case FetchOutcome::Fail:
    case FetchOutcome::Unavailable:
      failWith(FetchFailureReason::Error);
      src.fault("the server could not be reached");
      return;
    case FetchOutcome::Ok:
      break;
  }
  bool cached;
  {
    std::lock_guard lock(mutex_);
    // An expiration of 0 asks the server, as does a fetch with no successful read before it. With
    // the last read at 100 s and an expiration of 60, a fetch at 150 is answered from the cache
    // and one at 160 is not. A cached answer leaves lastFetchRealTime_ alone, so repeated calls do
    // not stretch the cache's life.
    cached = cacheExpiration > 0 && lastFetchRealTime_ && at.realTime - *lastFetchRealTime_ < cacheExpiration;
    if (cached) info_.lastFetchStatus = LastFetchStatus::Success;
  }
  if (cached) {  // young enough: the server is not asked
    src.complete({});
    return;
  }
  auto values = readDocument();
  if (!values) {
    failWith(FetchFailureReason::Error);
    src.fault("the server's document could not be read");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Values from setServerValue override the document's and add keys it lacks. getValue sees none
    // of this until activate.
    for (const auto& [k, v] : serverValues_) (*values)[k] = v;
    fetched_ = std::move(*values);
    lastFetchRealTime_ = at.realTime;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = at.utcNow;
  }
  src.complete({});
}

// All or nothing: a single null, array or nested object among the values fails the whole fetch,
// and what was fetched earlier stays in place.
std::optional<std::map<std::string, std::string>> SimRemoteConfig::readDocument() {
  const std::string where = "remote config: fetch failed: " + document_.string() + ": ";
  std::ifstream in(document_, std::ios::binary);
  if (!in) {
    world_.log().error(where + "cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) {
    world_.log().error(where + "malformed JSON");
    return std::nullopt;
  }
  if (!doc.is_object()) {
    world_.log().error(where + "expected an object of key to value at the top");
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_string()) values[key] = v.get<std::string>();
    else if (v.is_boolean()) values[key] = v.get<bool>() ? "true" : "false";
    else if (v.is_number()) values[key] = v.dump();
    else {
      world_.log().error(where + "key \"" + key + "\": expected a number, text or true/false");
      return std::nullopt;
    }
  }
  return values;
}

RemoteConfigInfo SimRemoteConfig::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

Task<bool> SimRemoteConfig::activate() {
  const ServiceStamp at = callerStamp();
  TaskSource<bool> src;
  worker_.post({at.frame, at.realTime}, [this, src](const ServiceStamp&) mutable {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (fetched_) {
        // The copy gives the fetched values the same map type as active_, so the two can be
        // compared; equal contents report no change.
        changed = active_ != std::map<std::string, std::string, std::less<>>(fetched_->begin(), fetched_->end());
        // The whole set is replaced, so a key the server dropped falls back to its default.
        // Clearing fetched_ afterwards makes another activate without a new fetch return false.
        active_ = {fetched_->begin(), fetched_->end()};
        fetched_.reset();
        saveActiveLocked();
      }
    }
    src.complete(changed);
  });
  return src.task();
}

ConfigValue SimRemoteConfig::getValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // An active value hides the default of the same key; a key in neither map gives a
  // default-constructed ConfigValue.
  if (auto it = active_.find(key); it != active_.end()) return {ConfigValueSource::Remote, it->second};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {ConfigValueSource::Default, it->second};
  return {};
}

void SimRemoteConfig::setFetchOutcome(FetchOutcome outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

void SimRemoteConfig::setServerValue(std::string key, std::string value) {
  std::lock_guard lock(mutex_);
  serverValues_[std::move(key)] = std::move(value);
}

// Bypasses fetch and activate: getValue sees the value at once, until activating a fetched set
// replaces it.
void SimRemoteConfig::setActiveValue(std::string key, std::string value) {
  std::lock_guard lock(mutex_);
  active_[std::move(key)] = std::move(value);
  saveActiveLocked();
}

std::map<std::string, std::string> SimRemoteConfig::activeValues() const {
  std::lock_guard lock(mutex_);
  return {active_.begin(), active_.end()};
}

void SimRemoteConfig::loadActive() {
  if (activeFile_.empty() || !std::filesystem::exists(activeFile_)) return;
  std::ifstream in(activeFile_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  // Each test guards the next, so doc["values"] is reached only on an object that has that key.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    world_.log().warn("remote config: " + activeFile_.string() + " is unreadable; starting with no active values");
    return;
  }
  for (const auto& [key, v] : doc["values"].items())
    if (v.is_string()) active_[key] = v.get<std::string>();
}

// The caller must hold mutex_, since active_ is read here.
void SimRemoteConfig::saveActiveLocked() {
  if (activeFile_.empty()) return;
  // Temp file, then rename: a crash leaves the old values or the new, never half.
  nlohmann::json doc = {{"values", nlohmann::json::object()}};
  for (const auto& [k, v] : active_) doc["values"][k] = v;
  std::error_code ec;
  std::filesystem::create_directories(activeFile_.parent_path(), ec);
  const auto tmp = std::filesystem::path(activeFile_.string() + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    // Flushing brings buffered write errors into the stream state, so a failed write is caught
    // while the old file is still untouched.
    out.flush();
    if (!out) {
      world_.log().error("remote config: cannot write " + tmp.string() + "; active values are kept in memory only");
      return;
    }
  }
  // The block above has closed the stream by now; some platforms refuse to rename an open file.
  std::filesystem::rename(tmp, activeFile_, ec);
  if (ec) world_.log().error("remote config: cannot replace " + activeFile_.string() + ": " + ec.message());
}

}  // namespace bf
