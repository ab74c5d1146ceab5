/*
 * Appends ad calls to a list under a mutex and renders it as JSON from a copy, so the lock is not
 * held while the JSON is built.
 */
#include "host/services/ad_call_record.h"

namespace bf {

void AdCallRecord::add(AdCall call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<AdCall> AdCallRecord::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

nlohmann::json AdCallRecord::toJson() const {
  auto list = nlohmann::json::array();
  for (const AdCall& c : calls()) {
    nlohmann::json j = {{"format", c.format}, {"op", c.op}};
    // Left out, not written as null, when the call named none.
    if (c.placement) j["placement"] = *c.placement;
    j["gameTime"] = c.gameTime;
    j["realTime"] = c.realTime;
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace bf
