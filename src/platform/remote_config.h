#pragma once
// The remote configuration service: a check that it can run on the device,
// local defaults, a fetch of the server's values, and activation, after which
// reads return the fetched values. Asynchronous calls return tasks whose
// plain continuations run on the service's worker thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/calendar.h"
#include "platform/task.h"

namespace bf {

enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
std::string_view dependencyStatusName(DependencyStatus s);

enum class LastFetchStatus : int { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int { Invalid = 0, Throttled = 1, Error = 2 };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  DateTime throttledEndTime;  // UTC
  DateTime fetchTime;         // UTC, of the last successful fetch
};

enum class ConfigValueSource { Static, Default, Remote };

// A value as the service holds it: text, read in the form the caller wants.
struct ConfigValue {
  ConfigValueSource source = ConfigValueSource::Static;  // Static: no value at all
  std::string text;

  bool exists() const { return source != ConfigValueSource::Static; }
  // None when absent or not a whole number.
  std::optional<std::int64_t> asInt64() const;
  std::optional<double> asDouble() const;
  std::optional<bool> asBool() const;
  const std::string& asString() const { return text; }
};

using ConfigDefault = std::variant<bool, std::int64_t, double, std::string>;
using ConfigDefaults = std::vector<std::pair<std::string, ConfigDefault>>;

// The service is its own default instance.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual Task<DependencyStatus> checkAndFixDependencies() = 0;
  virtual Task<NoResult> setDefaults(ConfigDefaults defaults) = 0;
  // Served from the cache when the last successful fetch is younger than the
  // expiration; zero always asks the server.
  virtual Task<NoResult> fetch(double cacheExpirationSeconds) = 0;
  virtual RemoteConfigInfo info() const = 0;
  // Completes with whether anything new became active.
  virtual Task<bool> activate() = 0;
  virtual ConfigValue getValue(std::string_view key) const = 0;
};

}  // namespace bf
