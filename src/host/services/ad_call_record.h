#pragma once
// Every request made to a simulated ad service, in order: what the state dump
// lists under "ads". Written from the main thread and the app-open worker.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bf {

struct AdCall {
  std::string format;  // "interstitial", "rewarded", "banner", "appopen", "mediation" (its init)
  std::string op;      // "init", "load", "show", "hide", "create"
  std::optional<std::string> placement;
  double gameTime = 0;
  double realTime = 0;
};

class AdCallRecord {
 public:
  void add(AdCall call);
  std::vector<AdCall> calls() const;
  nlohmann::json toJson() const;

 private:
  mutable std::mutex mutex_;
  std::vector<AdCall> calls_;
};

}  // namespace bf
